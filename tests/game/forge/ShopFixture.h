#pragma once
// The Forge's shop scene (fixtures/forge) loaded through the content loader on an 800 × 600
// screen, with input installed: helpers to walk the player, tap the UI and read the cards.

#include <string>

#include "engine/content/SceneList.h"
#include "engine/core/Node.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/Input.h"
#include "engine/rendering/RenderingTypes.h"
#include "engine/rendering/Screen.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Button.h"
#include "game/GameFixture.h"
#include "game/forge/Forge.h"
#include "game/forge/ForgeBuyButton.h"
#include "support/InjectInput.h"

class ShopFixture : public GameFixture {
 protected:
  // Panel slide positions, canvas units (the fixture's tween: 0.4 s from y -300 to 20).
  static constexpr float kHiddenY = -300;
  static constexpr float kShownY = 20;
  // The player standing in the shop zone (an 8 m box round the Forge) and well away from it.
  static constexpr engine::Vec3 kInShop{0, 0.5f, 0};
  static constexpr engine::Vec3 kAway{0, 0.5f, 12};

  ShopFixture() {
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderingTypes();
    engine::RegisterUiTypes();
    engine::RegisterTweenTypes();
    engine::Screen::SetSize(800, 600);
    engine::Input::Instance().Reset();
    m_input = engine::InstallInput(t.engine);
  }
  ~ShopFixture() override {
    engine::Input::Instance().Reset();
    engine::Screen::Reset();
  }

  // Loads the scene; its Start steps (the cards' first prices) run in the first frame.
  void Load() {
    engine::Resources::SetContentRoot(std::string(SPINFORGE_TEST_FIXTURES_DIR) + "/forge");
    for (const auto& e : engine::content::SceneList::Register(t.engine.scenes()))
      ADD_FAILURE() << e.ToString();
    ASSERT_TRUE(t.engine.Start(0));
    forge = t.world().FindFirstActive<Forge>();
    ASSERT_NE(forge, nullptr);
    player = t.world().FindNode("Player");
    panel = t.world().FindNode("Shop Panel")->GetComponent<engine::RectTransform>();
  }

  float PanelY() const { return panel->anchoredPosition().y; }

  // Moves the player there and lets the shop react (the slide takes 0.4 s).
  void WalkTo(engine::Vec3 where, int frames = 36) {
    player->transform().SetPosition(where);
    t.Frames(frames);
  }

  engine::Node& Card(const std::string& name) { return *t.world().FindNode(name + " Card"); }
  static std::string LevelText(engine::Node& card) {
    return card.Find("Level")->GetComponent<engine::Text>()->text;
  }
  static std::string PriceText(engine::Node& card) {
    return card.Find("Buy/Price")->GetComponent<engine::Text>()->text;
  }
  static engine::Button& BuyButton(engine::Node& card) {
    return *card.Find("Buy/Buy Button")->GetComponent<engine::Button>();
  }
  static bool Maxed(engine::Node& card) {
    return card.Find("Maxed")->active() && !card.Find("Buy")->active();
  }

  // The centre of a UI element, screen pixels.
  static engine::Vec2 CentreOf(const engine::Node& node) { return testing_support::CentreOnScreen(node); }

  static void Touch(engine::InputEvent::Type type, engine::Vec2 at, int finger = 0) {
    testing_support::InjectTouch(type, at, finger);
  }
  // A finger pressing and lifting on the element, a frame each.
  void Tap(const engine::Node& node) {
    const engine::Vec2 at = CentreOf(node);
    Touch(engine::InputEvent::Type::PointerDown, at);
    t.Step();
    Touch(engine::InputEvent::Type::PointerUp, at);
    t.Step();
  }

  Forge* forge = nullptr;
  engine::Node* player = nullptr;
  engine::RectTransform* panel = nullptr;

 private:
  engine::Subscription m_input;
};
