#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine(EngineSettings settings) : m_settings(settings) {
  m_clock.fixedDeltaTime = settings.fixedDeltaTime;
  m_world = std::make_unique<World>(m_scheduler);
  m_startTime = m_lastFrame = std::chrono::steady_clock::now();
  if (settings.deterministic || settings.seedRandom) Random::InitState(settings.seed);
  m_previous = g_current;
  g_current = this;
  Log::SetClock([this] { return m_clock.realtimeSinceStartup; }, [this] { return m_clock.frameCount; });
}

Engine::~Engine() {
  // Components' last hooks may still read the clock or start nothing; the world goes first.
  m_world.reset();
  m_scheduler.StopAll();
  g_current = m_previous;
  if (g_current) {
    Engine* e = g_current;
    Log::SetClock([e] { return e->m_clock.realtimeSinceStartup; }, [e] { return e->m_clock.frameCount; });
  } else {
    Log::SetClock(nullptr, nullptr);
  }
}

Engine& Engine::Current() {
  assert(g_current && "no engine is running: construct an engine::Engine first");
  return *g_current;
}

bool Engine::HasCurrent() {
  return g_current != nullptr;
}

bool Engine::Start(int buildIndex) {
  return m_scenes.LoadSceneNow(buildIndex);
}

void Engine::Step() {
  if (m_settings.deterministic) {
    Step(m_settings.frameTime);
    return;
  }
  auto now = std::chrono::steady_clock::now();
  double seconds = std::chrono::duration<double>(now - m_lastFrame).count();
  Step(seconds);
}

void Engine::RunFrames(int frames) {
  for (int i = 0; i < frames && !m_quit; ++i) Step();
}

Subscription Engine::AddPhaseCallback(FramePhase phase, std::function<void()> callback) {
  // Each callback is guarded on its own: one that fails must not keep the others of its phase from
  // running.
  return m_phases[static_cast<int>(phase)].Connect([callback = std::move(callback)] {
    try {
      callback();
    } catch (const std::exception& e) {
      Log::Error("a frame callback failed: {}", e.what());
    }
  });
}

void Engine::RunPhase(FramePhase phase) {
  m_phases[static_cast<int>(phase)].Emit();
}

double Engine::RealtimeNow() const {
  if (m_settings.deterministic) return m_clock.realtimeSinceStartup;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_startTime).count();
}

void Engine::Step(double realSeconds) {
  // 1. scene load
  m_scenes.ApplyPendingLoad();

  // 2. clock
  if (realSeconds < 0) realSeconds = 0;
  Clock& c = m_clock;
  ++c.frameCount;
  c.unscaledDeltaTime = static_cast<float>(std::min<double>(realSeconds, c.maximumDeltaTime));
  c.deltaTime = c.unscaledDeltaTime * c.timeScale;
  c.unscaledTime += c.unscaledDeltaTime;
  c.gameTime += c.deltaTime;
  if (m_settings.deterministic) {
    c.realtimeSinceStartup += realSeconds;
  } else {
    m_lastFrame = std::chrono::steady_clock::now();
    c.realtimeSinceStartup = std::chrono::duration<double>(m_lastFrame - m_startTime).count();
  }
  const float frameDelta = c.deltaTime;

  // 3. input
  RunPhase(FramePhase::Input);

  // 4-5. starts and physics steps
  m_world->RunStarts();
  m_fixedAccumulator += frameDelta;
  // Half a microsecond of slack keeps float rounding from dropping a step that is due.
  while (c.fixedDeltaTime > 0 && m_fixedAccumulator + 5e-7 >= c.fixedDeltaTime) {
    m_fixedAccumulator -= c.fixedDeltaTime;
    c.fixedTime += c.fixedDeltaTime;
    c.inFixedStep = true;
    c.deltaTime = c.fixedDeltaTime;
    m_world->RunFixedUpdate();
    RunPhase(FramePhase::PhysicsStep);
    m_scheduler.ResumeAfterFixedStep();
    c.inFixedStep = false;
    c.deltaTime = frameDelta;
  }
  if (c.fixedDeltaTime <= 0) m_fixedAccumulator = 0;

  // 6-8. update, sequences, post update
  m_world->RunStarts();
  m_world->RunUpdate();
  m_scheduler.ResumeFramePhase();
  m_world->RunPostUpdate();

  // 9-10. draw, end of frame
  RunPhase(FramePhase::Draw);
  m_scheduler.ResumeEndOfFrame();

  // 11-12. destruction, flush
  m_world->FlushDestroyed();
  RunPhase(FramePhase::Flush);
}

// ---- Time ------------------------------------------------------------------------------------

float Time::DeltaTime() {
  return Engine::Current().clock().deltaTime;
}
float Time::UnscaledDeltaTime() {
  return Engine::Current().clock().unscaledDeltaTime;
}
double Time::GameTime() {
  return Engine::Current().clock().gameTime;
}
double Time::UnscaledTime() {
  return Engine::Current().clock().unscaledTime;
}
double Time::RealtimeSinceStartup() {
  return Engine::Current().clock().realtimeSinceStartup;
}
float Time::TimeScale() {
  return Engine::Current().clock().timeScale;
}
void Time::SetTimeScale(float scale) {
  // Clamping would let a NaN through and stop the clock for good.
  SPINFORGE_ASSERT(!std::isnan(scale), "Time::SetTimeScale: the scale is NaN; the scale stays {}",
                   Engine::Current().clock().timeScale);
  if (std::isnan(scale)) return;  // an assert handler that returns (tests) gets here
  Engine::Current().clock().timeScale = std::clamp(scale, 0.0f, 100.0f);
}
float Time::FixedDeltaTime() {
  return Engine::Current().clock().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
  // std::max would quietly turn a NaN into 0 and stop physics.
  SPINFORGE_ASSERT(!std::isnan(seconds), "Time::SetFixedDeltaTime: the step is NaN; the step stays {} s",
                   Engine::Current().clock().fixedDeltaTime);
  if (std::isnan(seconds)) return;  // an assert handler that returns (tests) gets here
  Engine::Current().clock().fixedDeltaTime = std::max(0.0f, seconds);
}
std::uint64_t Time::FrameCount() {
  return Engine::Current().clock().frameCount;
}

}  // namespace engine
