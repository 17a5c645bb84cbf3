// spinforge: the game. Parses the command line, opens the save file, picks where the picture goes
// (a window where there is a display, an offscreen picture otherwise, nothing with --headless),
// and runs the frame loop on build index 0 until the frame budget is spent or the player leaves.

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Autopilot.h"
#include "CommandLine.h"
#include "DesktopControls.h"
#include "InputRecorder.h"
#include "InputTimeline.h"
#include "LevelReport.h"
#include "StateHash.h"
#include "TypeRegistration.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/SceneList.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/PngFile.h"
#include "engine/rendering/RenderPipeline.h"
#include "engine/rendering/Screen.h"
#include "engine/rendering/UiDrawList.h"
#include "engine/rendering/UiTextures.h"
#include "engine/slicing/SliceWorkers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/draw/UiRenderer.h"
#include "engine/ui/graphics/Sprite.h"
#include "sdk/ZelvoHub.h"

namespace {

// The UI and the cameras both read the screen's size from Screen; it follows the picture's size,
// set before the frame so layout and screen rays agree with it.
void FollowPictureSize(int width, int height) {
  if (engine::Screen::width() == width && engine::Screen::height() == height) return;
  engine::Screen::SetSize(width, height);
  engine::Screen::SetOrientation(width >= height ? engine::ScreenOrientation::LandscapeLeft
                                                 : engine::ScreenOrientation::Portrait);
}

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
  g_stop = 1;
}

// --check-content: every error on its own line, then a summary; 1 when there is any error.
int CheckContent(const Options& options) {
  std::filesystem::path dir = options.checkContentDir.empty()
                                  ? engine::Resources::ContentRoot()
                                  : std::filesystem::path(options.checkContentDir);
  if (!std::filesystem::is_directory(dir)) {
    std::fprintf(stderr, "spinforge: --check-content: '%s' is not a directory\n", dir.string().c_str());
    return 2;
  }
  engine::Log::SetStandardError(false);
  engine::content::ContentCheckResult result = engine::content::ContentCheck::Run(dir);
  for (const auto& e : result.errors) std::printf("%s\n", e.ToString().c_str());
  std::printf("spinforge: checked %zu content files in %s: %zu error%s\n", result.checkedFiles.size(),
              dir.string().c_str(), result.errors.size(), result.errors.size() == 1 ? "" : "s");
  return result.ok() ? 0 : 1;
}

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// Where a display variable leads nowhere (no X server at DISPLAY), SDL still "opens" a window on
// one of its invisible drivers, and a run would go on for ever with nothing to see. Call while
// the window exists; empty when the window is a real one.
std::string InvisibleWindowProblem() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) return {};
  std::string displays;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    if (!displays.empty()) displays += " or ";
    displays += std::string(variable) + "=" + value;
  }
  return "no window: the display (" + displays +
         ") cannot be reached, and SDL fell back to its invisible \"" + driver + "\" video driver";
}

}  // namespace

int main(int argc, char** argv) {
  ParseResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "spinforge: %s\n", parsed.error.c_str());
    return 2;
  }
  const Options& options = parsed.options;
  if (options.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }

  if (!options.contentDir.empty()) {
    if (!std::filesystem::is_directory(options.contentDir)) {
      std::fprintf(stderr, "spinforge: --content: '%s' is not a directory\n", options.contentDir.c_str());
      return 2;
    }
    engine::Resources::SetContentRoot(options.contentDir);
  }

  if (!options.screenshotPath.empty()) {
    std::string error;
    if (!engine::PngFile::CheckWritable(options.screenshotPath, error)) {
      std::fprintf(stderr, "spinforge: --screenshot: %s\n", error.c_str());
      return 2;
    }
  }

  RegisterAllTypes();
  if (options.checkContent) return CheckContent(options);

  // The whole script is read and checked before anything else happens: a mistake in line 900 must
  // not show only after a save file has been made and 899 frames have run.
  std::optional<InputTimeline> timeline;
  if (!options.inputPath.empty()) {
    std::string error;
    timeline = InputTimeline::Load(options.inputPath, error);
    if (!timeline) {
      std::fprintf(stderr, "spinforge: --input: %s\n", error.c_str());
      return 2;
    }
  }
  std::unique_ptr<InputRecorder> recorder;
  if (!options.recordPath.empty()) {
    std::error_code same;
    if (!options.inputPath.empty() &&
        std::filesystem::equivalent(options.inputPath, options.recordPath, same)) {
      std::fprintf(stderr, "spinforge: --record: '%s' is the --input script; record into another file\n",
                   options.recordPath.c_str());
      return 2;
    }
    std::string error;
    recorder = InputRecorder::Open(options.recordPath, error);
    if (!recorder) {
      std::fprintf(stderr, "spinforge: --record: %s\n", error.c_str());
      return 2;
    }
  }

  std::filesystem::path prefsPath = options.prefsPath.empty() ? engine::PreferenceStore::DefaultPath()
                                                              : std::filesystem::path(options.prefsPath);
  std::unique_ptr<engine::PreferenceStore> prefs = engine::PreferenceStore::Open(prefsPath);
  if (prefs->foreignFile() && !options.prefsPath.empty()) {
    std::fprintf(stderr,
                 "spinforge: --prefs: \"%s\" is not a save file of this game and is left as it is; "
                 "name a new file or an existing save\n",
                 options.prefsPath.c_str());
    return 2;
  }
  engine::PreferenceStore::SetCurrent(prefs.get());
  if (prefs->persistent())
    ZelvoGames::Sdk::ZelvoHub::Instance().bridge().SetEventLogPath(
        ZelvoGames::Sdk::ZelvoHub::EventLogBeside(prefs->path()));

  // Where the picture goes. A window needs a display; without one (or when the window cannot be
  // made) the picture is drawn offscreen, so screenshots work in CI too.
  using Target = engine::RenderPipeline::Target;
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::RenderPipeline> pipeline;
  {
    std::string error;
    if (!options.headless && HasDisplay()) {
      engine::WindowSettings ws;
      ws.width = options.width;
      ws.height = options.height;
      window = engine::Window::Create(ws, error);
      if (window) error = InvisibleWindowProblem();
      if (window && error.empty()) {
        pipeline = engine::RenderPipeline::Create(Target::Window, error);
      }
      if (!pipeline) {
        window.reset();
        std::fprintf(stderr, "spinforge: %s; drawing offscreen instead\n", error.c_str());
      }
    }
    if (!options.headless && !pipeline) {
      pipeline = engine::RenderPipeline::Create(Target::Offscreen, error);
      if (!pipeline) {
        if (!options.screenshotPath.empty()) {
          std::fprintf(stderr, "spinforge: --screenshot: %s\n", error.c_str());
          return 1;
        }
        std::fprintf(stderr, "spinforge: %s; running headless\n", error.c_str());
      }
    }
    if (!pipeline) pipeline = engine::RenderPipeline::Create(Target::Null, error);
  }
  const bool windowed = window != nullptr;
  if (window) {
    // Kept for the developer console: it will open and close itself here.
    window->SetConsoleKeyHandler([] {});
  }
  // Content with errors builds nothing of what is wrong (a scene, an asset file): the game must not
  // go on without it. The first broken part is named when the run stops.
  std::string brokenContent;
  engine::content::ContentLoader::RegisterResourceLoader([&](const std::string& folder, const auto&) {
    if (brokenContent.empty()) brokenContent = "the resource folder \"" + folder + "\"";
  });
  engine::Sprite::RegisterSpriteLoader();

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  engine::EngineSettings settings;
  // Runs without a window simulate their time, so the same seed gives the same picture.
  settings.deterministic = !windowed;
  if (options.seed) {
    settings.seed = *options.seed;
    settings.seedRandom = true;
  }
  int exitCode = 0;
  {
    engine::Engine engine(settings);
    // A simulated run must give the same frames every time: cuts then finish in the frame they
    // start instead of whenever a worker gets to them.
    engine::SliceWorkers::Of(engine.world()).SetAsynchronous(!settings.deterministic);
    auto flush = engine.AddPhaseCallback(engine::FramePhase::Flush, [&] { prefs->Flush(); });
    auto listErrors = engine::content::SceneList::Register(
        engine.scenes(), engine::content::SceneList::kDefaultPath, engine::content::ContentLoader::Shared(),
        [&](const std::string& scene, const std::vector<engine::content::ContentError>&) {
          if (brokenContent.empty()) brokenContent = scene;
        });
    for (const auto& e : listErrors) std::fprintf(stderr, "spinforge: %s\n", e.ToString().c_str());
    auto stopOnBrokenContent = [&] {
      std::fprintf(stderr,
                   "spinforge: %s has errors (listed above); the game does not run on broken content "
                   "(see --check-content)\n",
                   brokenContent.c_str());
      exitCode = 1;
    };
    if (engine.scenes().sceneCount() == 0 || !engine.Start(0)) {
      std::fprintf(stderr, "spinforge: the first scene could not be loaded\n");
      exitCode = 1;
    } else if (!brokenContent.empty()) {
      stopOnBrokenContent();
    } else {
      const bool screenshot = !options.screenshotPath.empty();
      const bool scriptQuits = timeline && timeline->quitFrame();
      const long long defaultFrames = screenshot ? 60 : windowed || scriptQuits || options.levels ? -1 : 600;
      const long long frames = options.frames.value_or(defaultFrames);  // -1: until the player leaves
      engine::Subscription input = engine::InstallInput(engine);
      // Keys and a pad steer through the joystick's touch area, as a finger would: a script's keys
      // too, so a scripted run without a window steers as it would in one.
      // The area is the level's joystick touch area, found anew each frame (a reload makes a new
      // one); a scene without one leaves the fixed lower-left rectangle.
      std::unique_ptr<DesktopControls> controls =
          windowed || timeline ? std::make_unique<DesktopControls>() : nullptr;
      if (controls)
        controls->SetAreaFinder([&engine](int, int) { return DesktopControls::LevelArea(engine.world()); });
      // Plays before each frame as a thumb would; the keys, the mouse and a script steer the same
      // world through the same input queue.
      std::unique_ptr<Autopilot> autopilot = options.autopilot ? std::make_unique<Autopilot>() : nullptr;
      LevelReport report(engine);
      engine::UiDrawList ui;
      pipeline->SetUi(&ui, &engine::UiTextures::Find);
      // Headless, nothing is drawn, so no frame is built either (its skinning and culling were most
      // of a headless frame); the UI's layout still runs, as taps and the HUD depend on it.
      const bool drawing = pipeline->target() != Target::Null;
      auto draw = engine.AddPhaseCallback(engine::FramePhase::Draw, [&] {
        engine::BuildUiDrawList(ui);
        if (!drawing) return;
        const int w = windowed ? window->drawableWidth() : options.width;
        const int h = windowed ? window->drawableHeight() : options.height;
        pipeline->Render(w, h);
      });
      if (!windowed) FollowPictureSize(options.width, options.height);
      long long ran = 0;
      bool playerLeft = false;  // the window closed, Esc, a signal or the script's "quit"
      auto levelsLeft = [&] { return !options.levels || report.endedLevels() < *options.levels; };
      while ((frames < 0 || ran < frames) && !engine.quitRequested() && levelsLeft()) {
        const long long frame = ran + 1;
        if (g_stop || (timeline && timeline->QuitsAt(frame))) {
          playerLeft = true;
          break;
        }
        if (window) {
          window->PumpEvents();
          // Esc or closing the window: the loop ends and the save is flushed below.
          if (window->closeRequested()) {
            playerLeft = true;
            break;
          }
        }
        const int pictureWidth = windowed ? window->drawableWidth() : options.width;
        const int pictureHeight = windowed ? window->drawableHeight() : options.height;
        if (controls) controls->Fit(pictureWidth, pictureHeight);
        if (windowed) FollowPictureSize(pictureWidth, pictureHeight);
        if (timeline) timeline->Play(frame, pictureHeight);
        if (autopilot) autopilot->Play(engine.world(), pictureWidth, pictureHeight);
        if (recorder) recorder->BeginFrame(frame, pictureWidth, pictureHeight);
        const auto stepStart = std::chrono::steady_clock::now();
        engine.Step();
        report.AfterStep(std::chrono::duration<double>(std::chrono::steady_clock::now() - stepStart).count());
        if (recorder) recorder->EndFrame();
        ++ran;
        if (!brokenContent.empty()) {
          stopOnBrokenContent();
          break;
        }
        if (screenshot && ran == frames) {
          std::string error;
          if (pipeline->SaveScreenshot(options.screenshotPath, error)) {
            std::printf("spinforge: screenshot of frame %lld written to %s\n", ran,
                        options.screenshotPath.c_str());
          } else {
            std::fprintf(stderr, "spinforge: --screenshot: %s\n", error.c_str());
            exitCode = 1;
          }
        }
        if (window) window->SwapBuffers();
      }
      if (screenshot && ran < frames && exitCode == 0) {
        std::fprintf(stderr,
                     "spinforge: --screenshot: the run ended after %lld of %lld frames; no screenshot\n", ran,
                     frames);
        exitCode = 1;
      }
      if (recorder && playerLeft) recorder->WriteQuit(ran + 1);
      const double seconds = engine.clock().realtimeSinceStartup;
      const std::string state = StateHash::Text(StateHash::Of(&engine.world(), *prefs));
      if (windowed && seconds > 0)
        std::printf(
            "spinforge: %lld frames, %.2f seconds (%.1f frames per second), scene \"%s\" (build index %d), "
            "%s\n",
            ran, seconds, static_cast<double>(ran) / seconds, engine.scenes().activeSceneName().c_str(),
            engine.scenes().activeSceneIndex(), state.c_str());
      else
        std::printf("spinforge: %lld frames, %.2f simulated seconds, scene \"%s\" (build index %d), %s\n",
                    ran, seconds, engine.scenes().activeSceneName().c_str(),
                    engine.scenes().activeSceneIndex(), state.c_str());
    }
  }
  if (!prefs->Flush()) exitCode = exitCode ? exitCode : 1;
  // The run went on after a failed write, but its caller must not take the recording for whole.
  if (recorder && !recorder->Close()) exitCode = exitCode ? exitCode : 1;
  engine::PreferenceStore::SetCurrent(nullptr);
  return exitCode;
}
