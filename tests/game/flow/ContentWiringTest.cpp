// Scenes as content: the level scene of the build list, and a fixture scene whose wiring (an
// event to a handler, a data asset to a text link, a key listener to two calls) runs when stepped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "artkit/ArtKitTypes.h"
#include "databank/core/DataProvider.h"
#include "databank/core/EventProvider.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/content/SceneList.h"
#include "engine/reflection/Registration.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Light.h"
#include "engine/rendering/RenderingTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/graphics/Text.h"
#include "game/GameFixture.h"
#include "game/LevelFixture.h"
#include "game/flow/Extensions.h"

namespace {

using ZelvoGames::Internal::DataBank::EventProvider;
using ZelvoGames::Sdk::ProgressionStatus;

class TextRecorder : public engine::Component {
  SPINFORGE_COMPONENT_FULL(TextRecorder, "Tests.TextRecorder")
  std::vector<std::string> texts;
  std::vector<int> numbers;
  void SetText(const std::string& text) { texts.push_back(text); }
  void SetNumber(int n) { numbers.push_back(n); }
};

void RegisterRecorder() {
  static bool done = false;
  if (done) return;
  done = true;
  using namespace engine::reflection;
  ModuleScope module("Tests.GameContent");
  DeclareComponent<TextRecorder, engine::Component>();
  rttr::registration::class_<TextRecorder>("Tests.TextRecorder")
      .method("SetText", &TextRecorder::SetText)
      .method("SetNumber", &TextRecorder::SetNumber);
}

class ContentWiring : public GameFixture {
 protected:
  void Use(const std::string& root) {
    RegisterRecorder();
    engine::Resources::SetContentRoot(root);
    auto errors = engine::content::SceneList::Register(t.engine.scenes());
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
    ASSERT_TRUE(t.engine.Start(0));
  }
};

class LevelWiring : public LevelFixture {};

TEST_F(LevelWiring, TheLevelSceneOfTheBuildListWiresTheGamesEventsToTheGameManager) {
  // What the level shows (camera, light, models, HUD) is content too.
  Load();
  EXPECT_EQ(t.engine.scenes().activeSceneName(), "Level");
  ASSERT_NE(engine::Camera::main(), nullptr) << "the level needs a camera tagged MainCamera";
  EXPECT_NE(engine::Light::sun(), nullptr);
  EXPECT_NE(t.world().FindFirstActive<engine::Text>(), nullptr) << "the HUD";
  t.Frames(2);
  Extensions::Set<int>(Datakeys::CoinsInLevel, 10);
  EventProvider<>::Invoke("OnWaveStarting");  // the fight has begun
  EventProvider<>::Invoke("OnPlayerWin");
  EventProvider<>::Invoke("OnPlayerLose");
  ASSERT_EQ(reports().size(), 3u);
  EXPECT_EQ(reports()[0].status, ProgressionStatus::Start);
  EXPECT_EQ(reports()[1].status, ProgressionStatus::Complete);
  EXPECT_EQ(reports()[2].status, ProgressionStatus::Fail);
  EXPECT_EQ(reports()[2].progression01, "1");
  EXPECT_EQ(prefs->GetInt("CoinsAmount"), 10);
}

TEST_F(ContentWiring, AFixtureSceneRelaysEventsAndValuesIntoItsCallbackLists) {
  prefs->SetInt("CoinsAmount", 250);  // the stored purse wins over the asset's 12
  Use(std::string(SPINFORGE_TEST_FIXTURES_DIR) + "/wiring");
  auto* hud = t.world().FindFirstActive<TextRecorder>();
  ASSERT_NE(hud, nullptr);
  // The text link shows the current value at once; the key listener waits for a change.
  EXPECT_EQ(hud->texts, (std::vector<std::string>{"Coins:   250"}));
  t.Frames(2);
  EventProvider<>::Invoke("OnPlayerWin");  // the game manager pays 0 and advances the level
  EXPECT_EQ(hud->numbers, (std::vector<int>{1}));
  EXPECT_EQ(hud->texts, (std::vector<std::string>{"Coins:   250", "level changed"}));
  Extensions::Set<int>(Datakeys::CoinsAmount, 345);
  EXPECT_EQ(hud->texts.back(), "Coins:   345");
}

}  // namespace
