// The renderer under the game's heaviest picture: 200 animated skinned characters (16 bones
// each) on a ground plane, lit by the sun, with blob shadows and a HUD, at 1280×720 drawn
// offscreen. Measures the CPU time to build the frame from the scene and submit it (manual time:
// the bone animation between frames is not counted), and reports the draw calls the GL executor
// issued. A second case adds glFinish-equivalent readback, for the whole frame on this machine.
//
// BM_SubmitCrowd/N submits one built frame again and again with only N of the 200 characters (and
// their shadows) left in it: the same GL calls and uploads every time, so what grows with N is the
// driver's work per vertex and triangle. BM_SubmitCrowdVertexOnly/N does the same with the
// rasteriser discarding everything, which leaves only vertex processing.
//
// BM_BuildAndSubmitWithLifeBars is BM_BuildAndSubmitFrame with a life bar over every character:
// 200 world canvases (background, filled bar, number) turned to the camera, built into the UI
// list and drawn in the camera's pass.
//
//   build/release/bench/render_bench [--benchmark_filter=...]
//   SPINFORGE_BENCH_SCREENSHOT=docs/images/render_bench.png writes the last frame as a PNG.
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
#include <benchmark/benchmark.h>

#include <algorithm>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "engine/animation/SkinnedMeshRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Light.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/MeshShapes.h"
#include "engine/rendering/NullRenderBackend.h"
#include "engine/rendering/RenderPipeline.h"
#include "engine/rendering/Screen.h"
#include "engine/rendering/UiDrawList.h"
#include "engine/rendering/UiTextures.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/draw/UiRenderer.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"

namespace {

using namespace engine;

constexpr int kCharacters = 200;
constexpr int kWidth = 1280, kHeight = 720;

// A box figure: one box per bone, each box moving rigidly with its bone.
struct BonePart {
  const char* name;
  int parent;
  Vec3 offset;  // from the parent bone, metres
  Vec3 size;    // of the box hanging below (or around) the bone
};
const BonePart kParts[] = {
    {"Hips", -1, {0, 1.0f, 0}, {0.4f, 0.2f, 0.25f}},
    {"Spine", 0, {0, 0.15f, 0}, {0.38f, 0.25f, 0.22f}},
    {"Chest", 1, {0, 0.25f, 0}, {0.45f, 0.3f, 0.25f}},
    {"Head", 2, {0, 0.35f, 0}, {0.22f, 0.25f, 0.22f}},
    {"ArmL", 2, {-0.3f, 0.1f, 0}, {0.12f, 0.3f, 0.12f}},
    {"ForeArmL", 4, {0, -0.3f, 0}, {0.1f, 0.28f, 0.1f}},
    {"HandL", 5, {0, -0.28f, 0}, {0.08f, 0.1f, 0.08f}},
    {"ArmR", 2, {0.3f, 0.1f, 0}, {0.12f, 0.3f, 0.12f}},
    {"ForeArmR", 7, {0, -0.3f, 0}, {0.1f, 0.28f, 0.1f}},
    {"HandR", 8, {0, -0.28f, 0}, {0.08f, 0.1f, 0.08f}},
    {"ThighL", 0, {-0.12f, -0.05f, 0}, {0.15f, 0.4f, 0.15f}},
    {"ShinL", 10, {0, -0.4f, 0}, {0.12f, 0.4f, 0.12f}},
    {"FootL", 11, {0, -0.42f, 0.05f}, {0.12f, 0.08f, 0.22f}},
    {"ThighR", 0, {0.12f, -0.05f, 0}, {0.15f, 0.4f, 0.15f}},
    {"ShinR", 13, {0, -0.4f, 0}, {0.12f, 0.4f, 0.12f}},
    {"FootR", 14, {0, -0.42f, 0.05f}, {0.12f, 0.08f, 0.22f}},
};
constexpr int kBones = sizeof(kParts) / sizeof(kParts[0]);

// Mesh space = the character root's space at bind time; boxes hang below their bone's origin.
std::shared_ptr<const SkinnedMeshData> FigureMesh() {
  auto data = std::make_shared<SkinnedMeshData>();
  Vec3 origin[kBones];
  for (int b = 0; b < kBones; ++b) {
    origin[b] = kParts[b].offset + (kParts[b].parent >= 0 ? origin[kParts[b].parent] : Vec3{});
    auto box = MeshShapes::Box(kParts[b].size);
    const Vec3 centre = origin[b] - Vec3{0, kParts[b].size.y * 0.5f, 0};
    const int base = static_cast<int>(data->vertices.size());
    for (std::size_t i = 0; i < box->vertices.size(); ++i) {
      data->vertices.push_back(box->vertices[i] + centre);
      data->normals.push_back(box->normals[i]);
      BoneWeight w;
      w.bone0 = b;
      w.weight0 = 1;
      data->boneWeights.push_back(w);
    }
    for (int t : box->triangles) data->triangles.push_back(base + t);
  }
  return data;
}

struct Scene {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<RenderPipeline> pipeline;
  std::vector<std::vector<Node*>> bones;  // per character
  Material body{"Body", {0.85f, 0.25f, 0.2f, 1}};
  Material ground{"Ground", {0.35f, 0.6f, 0.3f, 1}};
  UiDrawList hud;
  double time = 0;

  Scene() {
    EngineSettings s;
    s.deterministic = true;
    engine = std::make_unique<Engine>(s);
    std::string error;
    pipeline = RenderPipeline::Create(RenderPipeline::Target::Offscreen, error);
    if (!pipeline) {
      std::fprintf(stderr, "render_bench: %s\n", error.c_str());
      std::exit(1);
    }
    World& w = engine->world();
    Node& cam = w.CreateNode("Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 14, -26});
    cam.transform().LookAt({0, 0, 4});
    cam.AddComponent<Camera>();
    Node& sun = w.CreateNode("Sun");
    sun.transform().SetEulerAngles({50, 30, 0});
    sun.AddComponent<Light>();
    Node& floor = w.CreateNode("Ground");
    auto& fr = floor.AddComponent<MeshRenderer>();
    fr.SetMesh(MeshShapes::Plane(120, 120));
    fr.SetSharedMaterial(&ground);

    auto mesh = FigureMesh();
    for (int c = 0; c < kCharacters; ++c) {
      Node& root = w.CreateNode("Enemy");
      root.transform().SetPosition(
          {static_cast<float>(c % 20) * 1.6f - 15.2f, 0, static_cast<float>(c / 20) * 2.0f - 4});
      std::vector<Node*> nodes;
      std::vector<Handle<Node>> handles;
      for (int b = 0; b < kBones; ++b) {
        Node& n = w.CreateNode(kParts[b].name);
        n.SetParent(kParts[b].parent >= 0 ? nodes[kParts[b].parent] : &root, false);
        n.transform().SetLocalPosition(kParts[b].offset);
        nodes.push_back(&n);
        handles.emplace_back(n);
      }
      auto& r = root.AddComponent<SkinnedMeshRenderer>();
      r.SetBones(handles);
      r.SetSharedMesh(mesh);
      r.SetSharedMaterial(&body);
      bones.push_back(std::move(nodes));
    }
    // The HUD: purse, level, wave panel, progress bar and a few icons; two textures' worth of commands.
    for (int i = 0; i < 12; ++i) {
      const float x = 20.0f + (i % 6) * 200.0f, y = i < 6 ? kHeight - 60.0f : 20.0f;
      const auto base = static_cast<std::uint32_t>(hud.vertices.size());
      const Color c{0.1f, 0.1f, 0.15f, 0.7f};
      hud.vertices.push_back({{x, y}, {0, 1}, c});
      hud.vertices.push_back({{x + 180, y}, {1, 1}, c});
      hud.vertices.push_back({{x + 180, y + 40}, {1, 0}, c});
      hud.vertices.push_back({{x, y + 40}, {0, 0}, c});
      hud.indices.insert(hud.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    hud.commands.push_back({kWhiteTexture, {}, 0, static_cast<std::uint32_t>(hud.indices.size())});
    pipeline->SetUi(&hud, nullptr);
    engine->Step();
  }

  // A walk cycle: legs and arms swing, the body turns; not timed.
  void Animate() {
    time += 1.0 / 60.0;
    for (std::size_t c = 0; c < bones.size(); ++c) {
      const float phase = static_cast<float>(time * 6.0 + c * 0.37);
      const float swing = std::sin(phase) * 35.0f;
      auto& b = bones[c];
      b[10]->transform().SetLocalEulerAngles({swing, 0, 0});
      b[13]->transform().SetLocalEulerAngles({-swing, 0, 0});
      b[11]->transform().SetLocalEulerAngles({std::max(0.0f, -swing), 0, 0});
      b[14]->transform().SetLocalEulerAngles({std::max(0.0f, swing), 0, 0});
      b[4]->transform().SetLocalEulerAngles({-swing, 0, 0});
      b[7]->transform().SetLocalEulerAngles({swing, 0, 0});
      b[0]->transform().SetLocalEulerAngles({0, std::sin(phase * 0.5f) * 10.0f, 0});
    }
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

// CPU time of the calling thread, seconds: the wall time of a submit also holds waits for the
// driver's rasteriser threads to finish an earlier frame, which is not work done on this thread.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Reported as "cpu_ms": the thread CPU time of the timed part, per iteration.
void SetCpuCounter(benchmark::State& state, double seconds) {
  state.counters["cpu_ms"] = benchmark::Counter(seconds * 1e3, benchmark::Counter::kAvgIterations);
}

void BM_BuildAndSubmitFrame(benchmark::State& state) {
  Scene& s = TheScene();
  double cpu = 0;
  for (auto _ : state) {
    s.Animate();
    const double cpuStart = ThreadSeconds();
    const auto start = std::chrono::steady_clock::now();
    s.pipeline->Render(s.engine->world(), kWidth, kHeight);
    const auto end = std::chrono::steady_clock::now();
    cpu += ThreadSeconds() - cpuStart;
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  SetCpuCounter(state, cpu);
  const RenderStats stats = s.pipeline->stats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["instances"] = stats.instances;
  state.counters["triangles"] = stats.triangles;
}
BENCHMARK(BM_BuildAndSubmitFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// Only our side: building the frame from the scene (culling, batching, bone palettes, effects),
// handed to the null back end. What a hardware GPU's driver adds on top is small; llvmpipe's
// vertex processing, which runs inside the submitting thread, is not.
void BM_BuildFrameOnly(benchmark::State& state) {
  Scene& s = TheScene();
  FrameBuilder builder;
  RenderFrame frame;
  NullRenderBackend null;
  for (auto _ : state) {
    s.Animate();
    const auto start = std::chrono::steady_clock::now();
    builder.Build(s.engine->world(), frame, kWidth, kHeight);
    frame.ui = &s.hud;
    null.Submit(frame);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  state.counters["draw_calls"] = null.lastStats().drawCalls;
}
BENCHMARK(BM_BuildFrameOnly)->UseManualTime()->Unit(benchmark::kMillisecond);

// One world-canvas life bar per character, 2.25 m above its root, as the game's enemies carry.
void AddLifeBars(Scene& s) {
  static bool added = false;
  if (added) return;
  added = true;
  World& w = s.engine->world();
  auto rect = [&](Node& parent, Vec2 size) -> RectTransform& {
    auto& rt = w.CreateNode("E", &parent).AddComponent<RectTransform>();
    rt.SetSizeDelta(size);
    return rt;
  };
  for (std::size_t c = 0; c < s.bones.size(); ++c) {
    Node& root = *s.bones[c][0]->parent();
    Node& n = w.CreateNode("LifeBar");
    n.SetActive(false);
    n.AddComponent<RectTransform>().SetSizeDelta({200, 30});
    auto& canvas = n.AddComponent<Canvas>();
    canvas.renderMode = Canvas::RenderMode::WorldSpace;
    canvas.faceCamera = true;
    n.transform().SetPosition(root.transform().position() + Vec3{0, 2.25f, 0});
    n.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    rect(n, {200, 30}).node().AddComponent<Image>().color = {0.1f, 0.1f, 0.1f, 0.8f};
    auto& fill = rect(n, {196, 26}).node().AddComponent<Image>();
    fill.type = Image::Type::Filled;
    fill.SetFillAmount(static_cast<float>(c % 10 + 1) / 10.0f);
    fill.color = {1, 0.3f, 0.2f, 1};
    auto& text = rect(n, {200, 30}).node().AddComponent<Text>();
    text.text = std::to_string(10 + c % 90);
    text.fontSize = 24;
    text.alignment = TextAnchor::MiddleCenter;
    n.SetActive(true);
  }
}

// The HUD of the scene appended to a freshly built UI list.
void AppendHud(UiDrawList& ui, const UiDrawList& hud) {
  const auto base = static_cast<std::uint32_t>(ui.vertices.size());
  const auto firstIndex = static_cast<std::uint32_t>(ui.indices.size());
  ui.vertices.insert(ui.vertices.end(), hud.vertices.begin(), hud.vertices.end());
  for (std::uint32_t i : hud.indices) ui.indices.push_back(base + i);
  for (UiDrawCommand c : hud.commands) {
    c.firstIndex += firstIndex;
    ui.commands.push_back(c);
  }
}

void BM_BuildAndSubmitWithLifeBars(benchmark::State& state) {
  Scene& s = TheScene();
  Screen::SetSize(kWidth, kHeight);
  AddLifeBars(s);
  UiDrawList ui;
  s.pipeline->SetUi(&ui, &UiTextures::Find);
  double cpu = 0, uiCpu = 0;
  for (auto _ : state) {
    s.Animate();
    const double cpuStart = ThreadSeconds();
    const auto start = std::chrono::steady_clock::now();
    BuildUiDrawList(ui);
    AppendHud(ui, s.hud);
    uiCpu += ThreadSeconds() - cpuStart;
    s.pipeline->Render(s.engine->world(), kWidth, kHeight);
    const auto end = std::chrono::steady_clock::now();
    cpu += ThreadSeconds() - cpuStart;
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  SetCpuCounter(state, cpu);
  state.counters["ui_cpu_ms"] = benchmark::Counter(uiCpu * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["draw_calls"] = s.pipeline->stats().drawCalls;
  state.counters["triangles"] = s.pipeline->stats().triangles;
  if (const char* path = std::getenv("SPINFORGE_BENCH_LIFEBARS_SCREENSHOT")) {
    std::string error;
    if (!s.pipeline->SaveScreenshot(path, error)) std::fprintf(stderr, "render_bench: %s\n", error.c_str());
  }
  s.pipeline->SetUi(&s.hud, nullptr);
}
BENCHMARK(BM_BuildAndSubmitWithLifeBars)->UseManualTime()->Unit(benchmark::kMillisecond);

// The frame as built, cut down to `characters` of the crowd: instanced batches keep that many
// instances and effect batches (the blob shadows) six vertices per character.
RenderFrame CrowdFrame(int characters) {
  Scene& s = TheScene();
  FrameBuilder builder;
  RenderFrame frame;
  builder.Build(s.engine->world(), frame, kWidth, kHeight);
  frame.ui = &s.hud;
  const auto keep = static_cast<std::uint32_t>(characters);
  for (CameraPass& pass : frame.passes) {
    for (MeshBatch& b : pass.opaque)
      if (b.instanceCount > 1) b.instanceCount = std::min(b.instanceCount, keep);
    for (EffectBatch& e : pass.effects) e.vertexCount = std::min(e.vertexCount, keep * 6);
  }
  return frame;
}

void SubmitCrowd(benchmark::State& state, bool discard) {
  Scene& s = TheScene();
  const RenderFrame frame = CrowdFrame(static_cast<int>(state.range(0)));
  RenderBackend& backend = s.pipeline->backend();
  if (discard) glEnable(GL_RASTERIZER_DISCARD);
  double cpu = 0;
  for (auto _ : state) {
    const double cpuStart = ThreadSeconds();
    const auto start = std::chrono::steady_clock::now();
    backend.Submit(frame);
    const auto end = std::chrono::steady_clock::now();
    cpu += ThreadSeconds() - cpuStart;
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  if (discard) glDisable(GL_RASTERIZER_DISCARD);
  SetCpuCounter(state, cpu);
  state.counters["draw_calls"] = backend.lastStats().drawCalls;
  state.counters["triangles"] = backend.lastStats().triangles;
}

void BM_SubmitCrowd(benchmark::State& state) {
  SubmitCrowd(state, false);
}
BENCHMARK(BM_SubmitCrowd)
    ->Arg(0)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_SubmitCrowdVertexOnly(benchmark::State& state) {
  SubmitCrowd(state, true);
}
BENCHMARK(BM_SubmitCrowdVertexOnly)->Arg(0)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond);

// Build, submit and read the picture back: the whole frame including llvmpipe's rasterising.
void BM_WholeFrameWithReadback(benchmark::State& state) {
  Scene& s = TheScene();
  PixelImage image;
  for (auto _ : state) {
    s.Animate();
    s.pipeline->Render(s.engine->world(), kWidth, kHeight);
    s.pipeline->ReadPixels(image);
  }
  state.counters["draw_calls"] = s.pipeline->stats().drawCalls;
  if (const char* path = std::getenv("SPINFORGE_BENCH_SCREENSHOT")) {
    std::string error;
    if (s.pipeline->SaveScreenshot(path, error))
      std::fprintf(stderr, "render_bench: screenshot written to %s\n", path);
    else
      std::fprintf(stderr, "render_bench: %s\n", error.c_str());
  }
}
BENCHMARK(BM_WholeFrameWithReadback)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
