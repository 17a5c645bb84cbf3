// A console-sized UI (about 300 elements, 60 texts, flow-laid groups, a fading GroupFade over
// the panel, nine-sliced group boxes, buttons tinted by their state) on a phone screen: the
// per-frame layout pass with a UI raycast, the pointer pass of the event system, and building the
// draw list. Deterministic engine, no GPU.
//
// BM_WorldLifeBars/N: N enemies' life bars as world canvases (each a background, a filled bar and
// a number, turned to the camera) over a small HUD, built into a frame for one camera: the UI
// draw list plus the frame builder's culling, ordering and batching, counted by the null back end.
//
//   build/wcanvas-rel/bench/ui_bench --benchmark_filter=WorldLifeBars
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/FrameBuilder.h"
#include "engine/rendering/NullRenderBackend.h"
#include "engine/rendering/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/draw/UiRenderer.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/graphics/GroupFade.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Sprite.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/layout/FlowLayoutGroup.h"
#include "engine/ui/widgets/Button.h"

namespace {

using engine::Vec2;

// Every rect made through Rect counts as an element. One panel plus ten groups of 29 (the box, 14
// widgets, 6 labels, 8 icons) gives 291, and six labels per group give 60 texts. The canvas root
// and the event system node are not counted.
struct ConsoleTree {
  // The settings have to be complete when the engine is constructed, so a lambda called on the
  // spot fills them in. Being the first member, the engine exists before the constructor body
  // creates any nodes.
  engine::Engine engine{[] {
    engine::EngineSettings s;
    s.deterministic = true;
    return s;
  }()};
  engine::EventSystem* events = nullptr;
  // A member rather than a constructor local, because the group boxes are given its address and it
  // must outlive the constructor.
  engine::Sprite boxSprite{"Box", engine::kWhiteTexture, {0, 0, 1, 1}, {48, 48}};
  int elements = 0, texts = 0;

  // The name takes the count before it is raised, so the panel is E0 and the names stay unique
  // within the tree.
  engine::RectTransform& Rect(engine::Node* parent, Vec2 size) {
    std::string name = "E";
    name += std::to_string(elements);
    engine::Node& n = engine.world().CreateNode(std::move(name), parent);
    auto& rt = n.AddComponent<engine::RectTransform>();
    rt.SetSizeDelta(size);
    ++elements;
    return rt;
  }

  ConsoleTree() {
    // The screen's size and dpi are static state, not part of this engine, so they are set before
    // the canvas exists and put back by the destructor.
    engine::Screen::SetSize(1170, 2532);
    engine::Screen::SetDpi(460);
    engine::Node& root = engine.world().CreateNode("Canvas");
    root.AddComponent<engine::RectTransform>();
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.scaleMode = engine::Canvas::ScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {1080, 1920};
    events = &engine.world().CreateNode("EventSystem").AddComponent<engine::EventSystem>();

    // The size is left at zero; the anchors at opposite corners are what stretch the panel over
    // the whole canvas.
    auto& panel = Rect(&root, {});
    panel.SetAnchorMin({0, 0});
    panel.SetAnchorMax({1, 1});
    panel.node().AddComponent<engine::Image>().color = {0, 0, 0, 0.6f};
    panel.node().AddComponent<engine::GroupFade>().alpha = 0.95f;
    boxSprite.border = {12, 12, 12, 12};
    for (int g = 0; g < 10; ++g) {
      auto& box = Rect(&panel.node(), {1000, 180});
      // Anchors and pivot share the top left corner, so the position is the offset of the box's
      // own top left corner and a negative y goes down. Boxes are 180 high at a pitch of 190,
      // which leaves a gap of 10: group 0 starts at -20, and group 9 at -1730, ending at -1910.
      box.SetAnchorMin({0, 1});
      box.SetAnchorMax({0, 1});
      box.SetPivot({0, 1});
      box.SetAnchoredPosition({20, -20.0f - g * 190.0f});
      auto& boxImage = box.node().AddComponent<engine::Image>();
      boxImage.sprite = &boxSprite;
      boxImage.type = engine::Image::Type::Sliced;
      auto& flow = box.node().AddComponent<engine::FlowLayoutGroup>();
      flow.padding = {10, 10, 60, 10};
      flow.spacing = {8, 8};
      for (int w = 0; w < 14; ++w) {
        auto& widget = Rect(&box.node(), {230, 50});
        auto& widgetImage = widget.node().AddComponent<engine::Image>();
        // The first six widgets carry a label; the other eight are buttons with an icon, 80
        // buttons over the ten groups.
        if (w < 6) {
          auto& label = Rect(&widget.node(), {220, 40});
          auto& text = label.node().AddComponent<engine::Text>();
          text.text = "Member " + std::to_string(g) + "." + std::to_string(w) + " = 12.5";
          text.fontSize = 22;
          // Labels take no part in raycasts, so a hit there falls to the widget's image behind the
          // text.
          text.raycastTarget = false;
          ++texts;
        } else {
          Rect(&widget.node(), {40, 40}).node().AddComponent<engine::Image>();
          // The button tints the widget's background, not the icon on top of it.
          widget.node().AddComponent<engine::Button>().targetGraphic = &widgetImage;
        }
      }
    }
    // One frame runs before any timed loop, so the first step after creating all the nodes is not
    // measured.
    engine.Step();
  }
  // Without the reset, the next benchmark in the process would inherit the phone's values;
  // LifeBarScene sets a size but no dpi.
  ~ConsoleTree() { engine::Screen::Reset(); }
};

// The ray moves down the middle of the 1170 wide screen in steps of 37, so successive passes meet
// different widgets. From 100 it reaches 2431, the first value above 2400, and then starts again,
// still inside the height of 2532.
void BM_LayoutAndRaycast(benchmark::State& state) {
  ConsoleTree tree;
  std::vector<engine::RaycastResult> hits;
  float y = 100;
  for (auto _ : state) {
    tree.events->RaycastAll({585, y}, hits);  // layout pass + collect + raycast
    benchmark::DoNotOptimize(hits.data());
    y = y > 2400 ? 100 : y + 37;
  }
  state.counters["elements"] = tree.elements;
  state.counters["texts"] = tree.texts;
}
BENCHMARK(BM_LayoutAndRaycast)->Unit(benchmark::kMicrosecond);

// One finger stays held and slides right by 13 a frame, from 100 to 1010, then starts over. The
// exact float comparison works because x is reset to exactly 100 and whole numbers this small have
// no rounding, so the press is reported once per sweep.
void BM_PointerFrame(benchmark::State& state) {
  ConsoleTree tree;
  engine::PointerState finger;
  finger.id = 0;
  finger.kind = engine::PointerKind::Touch;
  finger.held = true;
  float x = 100;
  for (auto _ : state) {
    finger.position = {x, 1800};
    finger.pressedThisFrame = x == 100;
    tree.events->Process({&finger, 1});
    x = x > 1000 ? 100 : x + 13;
  }
}
BENCHMARK(BM_PointerFrame)->Unit(benchmark::kMicrosecond);

// The tree is not passed to the build, it only has to be alive. The counters describe the list
// left by the last iteration.
void BM_BuildDrawList(benchmark::State& state) {
  ConsoleTree tree;
  engine::UiDrawList list;
  for (auto _ : state) {
    engine::BuildUiDrawList(list);
    benchmark::DoNotOptimize(list.vertices.data());
  }
  state.counters["vertices"] = static_cast<double>(list.vertices.size());
  state.counters["commands"] = static_cast<double>(list.commands.size());
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

// A whole engine frame of the tree without drawing: the event system's pass plus every button
// following its state (interactable through the GroupFade, tint fade).
void BM_EngineFrame(benchmark::State& state) {
  ConsoleTree tree;
  for (auto _ : state) tree.engine.Step();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

struct LifeBarScene {
  engine::Engine engine{[] {
    engine::EngineSettings s;
    s.deterministic = true;
    return s;
  }()};

  engine::RectTransform& Rect(engine::Node& parent, Vec2 size) {
    engine::Node& n = engine.world().CreateNode("E", &parent);
    auto& rt = n.AddComponent<engine::RectTransform>();
    rt.SetSizeDelta(size);
    return rt;
  }

  // Bars stand in rows of 20, 1.6 apart in x and 2 apart in z. Bar 45 is column 5 of row 2, at x
  // -7.2 and z 0.
  explicit LifeBarScene(int bars) {
    engine::Screen::SetSize(1280, 720);
    engine::Node& cam = engine.world().CreateNode("Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 14, -26});
    cam.transform().LookAt({0, 0, 4});
    cam.AddComponent<engine::Camera>();
    for (int i = 0; i < bars; ++i) {
      engine::Node& n = engine.world().CreateNode("LifeBar");
      // The bar is assembled while inactive and switched on once its canvas mode, scale and
      // children are set; further setup belongs before that last call.
      n.SetActive(false);
      n.AddComponent<engine::RectTransform>().SetSizeDelta({200, 30});
      auto& canvas = n.AddComponent<engine::Canvas>();
      canvas.renderMode = engine::Canvas::RenderMode::WorldSpace;
      canvas.faceCamera = true;
      n.transform().SetPosition(
          {static_cast<float>(i % 20) * 1.6f - 15.2f, 2.25f, static_cast<float>(i / 20) * 2.0f - 4});
      // Turns canvas units into world units: the 200 by 30 rect becomes 2 by 0.3.
      n.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
      Rect(n, {200, 30}).node().AddComponent<engine::Image>().color = {0.1f, 0.1f, 0.1f, 0.8f};
      auto& fill = Rect(n, {196, 26}).node().AddComponent<engine::Image>();
      fill.type = engine::Image::Type::Filled;
      // Runs from 0.1 to 1.0 over ten bars, so no bar is empty.
      fill.SetFillAmount(static_cast<float>(i % 10 + 1) / 10.0f);
      fill.color = {1, 0.3f, 0.2f, 1};
      auto& text = Rect(n, {200, 30}).node().AddComponent<engine::Text>();
      // Stays within 10 to 99, so each bar draws two digits and the text cost per bar is even.
      text.text = std::to_string(10 + i % 90);
      text.fontSize = 24;
      text.alignment = engine::TextAnchor::MiddleCenter;
      n.SetActive(true);
    }
    // The HUD: a purse, the level, the wave panel and a progress bar.
    engine::Node& hud = engine.world().CreateNode("Hud");
    hud.AddComponent<engine::RectTransform>();
    hud.AddComponent<engine::Canvas>();
    for (int i = 0; i < 12; ++i) {
      auto& panel = Rect(hud, {180, 40});
      // Two rows of six panels, x from -500 to 500; panels 0, 3, 6 and 9 get a label.
      panel.SetAnchoredPosition({-500.0f + (i % 6) * 200.0f, i < 6 ? 320.0f : -320.0f});
      panel.node().AddComponent<engine::Image>().color = {0.1f, 0.1f, 0.15f, 0.7f};
      if (i % 3 == 0) {
        auto& label = Rect(panel.node(), {170, 36}).node().AddComponent<engine::Text>();
        label.text = "Wave 3 / 10";
        label.fontSize = 22;
      }
    }
    engine.Step();
  }
  ~LifeBarScene() { engine::Screen::Reset(); }
};

// With 0 bars only the HUD is left, the baseline to subtract from the other two sizes.
void BM_WorldLifeBars(benchmark::State& state) {
  LifeBarScene scene(static_cast<int>(state.range(0)));
  engine::UiDrawList list;
  engine::FrameBuilder builder;
  engine::RenderFrame frame;
  engine::NullRenderBackend null;
  for (auto _ : state) {
    engine::BuildUiDrawList(list);
    // Needs the list built just before it, and the size must match the one LifeBarScene gives the
    // screen.
    builder.Build(frame, 1280, 720, &list);
    null.Submit(frame);
    benchmark::DoNotOptimize(frame.worldUiIndices.data());
  }
  state.counters["draw_calls"] = null.lastStats().drawCalls;
  // The scene has one camera, so its pass is the first; the check covers a frame without passes.
  state.counters["world_batches"] =
      frame.passes.empty() ? 0 : static_cast<double>(frame.passes[0].worldUi.size());
  state.counters["world_canvases"] = frame.passes.empty() ? 0 : frame.passes[0].worldCanvases;
  state.counters["world_triangles"] = static_cast<double>(frame.worldUiIndices.size() / 3);
}
BENCHMARK(BM_WorldLifeBars)->Arg(0)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
