// The idle HUD's level label: the stored level shown from 1, following every change.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Node.h"
#include "engine/ui/graphics/Text.h"
#include "game/GameFixture.h"
#include "game/flow/Extensions.h"
#include "game/ui/LevelLabel.h"

namespace {

class LevelLabelTest : public GameFixture {
 protected:
  engine::Text& Load() {
    engine::Text* text = nullptr;
    t.LoadScene([&](engine::World& w) {
      w.CreateNode("Managers").AddComponent<GameManager>();
      engine::Node& n = w.CreateNode("Level Text");
      text = &n.AddComponent<engine::Text>();
      text->text = "LEVEL ?";
      n.AddComponent<LevelLabel>().text = text;
    });
    t.Step();  // components start in the scene's first frame
    return *text;
  }
};

TEST_F(LevelLabelTest, ShowsTheStoredLevelFromOneAndFollowsAWin) {
  prefs->SetInt("CurrentLevel", 2);
  engine::Text& text = Load();
  EXPECT_EQ(text.text, "LEVEL 3") << "shown from the first frame, before any fight";
  Extensions::IncrementInt(Datakeys::CurrentLevel);
  EXPECT_EQ(text.text, "LEVEL 4");
}

TEST_F(LevelLabelTest, TheLastLevelOfTheIntRangeIsShownWithoutWrappingRound) {
  prefs->SetInt("CurrentLevel", std::numeric_limits<int>::max());
  EXPECT_EQ(Load().text, "LEVEL 2147483648");
}

TEST_F(LevelLabelTest, AReloadedSceneLeavesNoHandlerOnTheDestroyedLabel) {
  Load();
  engine::Text& second = Load();  // the first label is destroyed with its scene
  Extensions::Set<int>(Datakeys::CurrentLevel, 6);
  EXPECT_EQ(second.text, "LEVEL 7");
}

}  // namespace
