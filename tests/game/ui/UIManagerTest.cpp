// The HUD's purse, wave counter and countdown, and progress bar, as the game and the wave manager
// drive them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "databank/core/EventProvider.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "game/GameFixture.h"
#include "game/flow/Extensions.h"
#include "game/ui/UIManager.h"
#include "support/CaseName.h"
#include "support/LogCapture.h"

namespace {

using ZelvoGames::Internal::DataBank::EventProvider;

class UIManagerTest : public GameFixture {
 protected:
  // A HUD with two purse texts, a wave counter, a countdown and a progress bar, each showing "-"
  // until written; with the game manager unless told otherwise.
  UIManager& LoadHud(bool withGameManager = true) {
    t.LoadScene([&, withGameManager](engine::World& w) {
      if (withGameManager) w.CreateNode("Managers").AddComponent<GameManager>();
      engine::Node& node = w.CreateNode("HUD");
      hud = &node.AddComponent<UIManager>();
      for (const char* name : {"Purse", "Victory Purse"}) {
        purses.push_back(&Label(w, node, name));
        hud->playerCoinsTexts.emplace_back(purses.back());
      }
      wave = &Label(w, node, "Wave");
      timer = &Label(w, node, "Timer");
      hud->waveAmountText = wave;
      hud->waveTimerText = timer;
      bar = &w.CreateNode("Bar", &node).AddComponent<engine::Image>();
      bar->type = engine::Image::Type::Filled;
      hud->progressionSlider = bar;
    });
    return *hud;
  }
  static engine::Text& Label(engine::World& w, engine::Node& parent, const char* name) {
    auto& text = w.CreateNode(name, &parent).AddComponent<engine::Text>();
    text.text = "-";
    return text;
  }
  std::vector<std::string> PurseTexts() const {
    std::vector<std::string> out;
    for (const engine::Text* p : purses) out.push_back(p->text);
    return out;
  }
  // Steps 1/60 s frames until the game clock reads at least `seconds` past `zero`.
  void RunUntil(double zero, double seconds) {
    while (engine::Time::GameTime() - zero < seconds - 1e-9) t.Step();
  }

  UIManager* hud = nullptr;
  std::vector<engine::Text*> purses;
  engine::Text* wave = nullptr;
  engine::Text* timer = nullptr;
  engine::Image* bar = nullptr;
};

TEST_F(UIManagerTest, ThePurseShowsOneFrameAfterStartAndEveryTextFollowsAChangeWithinTheSameFrame) {
  prefs->SetInt("CoinsAmount", 40);
  LoadHud();
  using Texts = std::vector<std::string>;
  t.Step();  // Start: the bindings may still be changing
  EXPECT_EQ(PurseTexts(), (Texts{"-", "-"}));
  t.Step();
  EXPECT_EQ(PurseTexts(), (Texts{"40", "40"}));

  Extensions::IncrementInt(Datakeys::CoinsAmount);  // a coin, in the middle of a frame
  EXPECT_EQ(PurseTexts(), (Texts{"41", "41"}));

  const std::size_t listening = EventProvider<int>::HandlerCount("CoinsAmount");
  t.world().Destroy(hud->node());
  t.Step();
  EXPECT_EQ(EventProvider<int>::HandlerCount("CoinsAmount"), listening - 1)
      << "the HUD's handler outlived it";
  Extensions::Set<int>(Datakeys::CoinsAmount, 42);
  EXPECT_EQ(prefs->GetInt("CoinsAmount"), 42);
}

TEST_F(UIManagerTest, APurseKeyWithoutAValueKeepsTheAuthoredTextsUntilTheFirstValueIsSet) {
  // No game manager and no data asset: the bank has never held CoinsAmount.
  testing_support::LogCapture log(engine::LogLevel::Warning, true);
  LoadHud(/*withGameManager=*/false);
  t.Frames(3);
  EXPECT_EQ(PurseTexts(), (std::vector<std::string>{"-", "-"}));
  ASSERT_EQ(log.lines.size(), 1u) << log.All();
  EXPECT_NE(log.lines[0].find("UIManager on 'HUD': the data bank holds no 'CoinsAmount'"), std::string::npos)
      << log.lines[0];
  Extensions::Set<int>(Datakeys::CoinsAmount, 7);
  EXPECT_EQ(PurseTexts(), (std::vector<std::string>{"7", "7"}));
}

// A countdown case: calls of UpdateCurrentWave at game times, then what the texts read at later
// times. The countdown loses at most one frame (1/60 s) per second it waits, so checks sit half a
// second away from each change.
struct WaveCall {
  double at;
  int current, total, seconds;
};
struct WaveCheck {
  double at;
  const char* wave;  // null: not checked
  const char* timer;
};
struct CountdownCase {
  const char* name;
  std::vector<WaveCall> calls;
  std::vector<WaveCheck> checks;
  int warnings = 0;
};

class WaveCountdown : public UIManagerTest, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(WaveCountdown, ReadsAsTheWaveManagerDrivesIt) {
  const CountdownCase& c = GetParam();
  testing_support::LogCapture log(engine::LogLevel::Warning, true);
  LoadHud();
  t.Frames(2);
  const double zero = engine::Time::GameTime();
  std::size_t call = 0;
  for (const WaveCheck& check : c.checks) {
    for (; call < c.calls.size() && c.calls[call].at <= check.at; ++call) {
      RunUntil(zero, c.calls[call].at);
      hud->UpdateCurrentWave(c.calls[call].current, c.calls[call].total, c.calls[call].seconds);
    }
    RunUntil(zero, check.at);
    if (check.wave) {
      EXPECT_EQ(wave->text, check.wave) << "at " << check.at << " s";
    }
    EXPECT_EQ(timer->text, check.timer) << "at " << check.at << " s";
  }
  EXPECT_EQ(static_cast<int>(log.lines.size()), c.warnings) << log.All();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaveCountdown,
    ::testing::Values(
        CountdownCase{"the first of three waves counts ten seconds down and clears",
                      {{0, 1, 3, 10}},
                      {{0, "Wave 1 / 3", "0:10"},
                       {5.5, nullptr, "0:05"},
                       {10.5, nullptr, "0:00"},
                       {11.5, nullptr, ""}}},
        CountdownCase{"the last wave leaves the running countdown to its end",
                      {{0, 2, 3, 10}, {3.5, 3, 3, 10}},
                      {{3.5, "Wave 3 / 3", "0:07"}, {10.5, nullptr, "0:00"}, {11.5, nullptr, ""}}},
        CountdownCase{"the last wave on its own starts no countdown",
                      {{0, 3, 3, 10}},
                      {{0, "Wave 3 / 3", "-"}, {2, nullptr, "-"}}},
        // Two countdowns would share the seconds left and count it down twice as fast, and the first
        // would clear the text 11 s after its own start (7.5 s after the restart).
        CountdownCase{
            "a new wave restarts the countdown rather than adding a second",
            {{0, 1, 3, 10}, {3.5, 2, 3, 10}},
            {{3.5, "Wave 2 / 3", "0:10"}, {12, nullptr, "0:02"}, {13.9, nullptr, "0:00"}, {15, nullptr, ""}}},
        CountdownCase{"seventy five seconds read one minute fifteen",
                      {{0, 1, 4, 75}},
                      {{0, "Wave 1 / 4", "1:15"}, {15.5, nullptr, "1:00"}, {16.5, nullptr, "0:59"}}},
        CountdownCase{"a negative time between waves counts from zero",
                      {{0, 1, 3, -4}},
                      {{0, "Wave 1 / 3", "0:00"}, {1.5, nullptr, ""}},
                      1}),
    testing_support::NamedBy<&CountdownCase::name>());

struct FillCase {
  const char* name;
  int killed, total;
  float fill;
};

class ProgressFill : public UIManagerTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ProgressFill, IsTheShareOfPlannedEnemiesKilled) {
  const FillCase& c = GetParam();
  LoadHud();
  bar->SetFillAmount(0.5f);
  testing_support::LogCapture log(engine::LogLevel::Warning, true);
  hud->UpdateProgressionSlider(c.killed, c.total);
  EXPECT_FLOAT_EQ(bar->fillAmount(), c.fill);
  EXPECT_TRUE(log.lines.empty()) << "the image was handed a NaN or an infinity:\n" << log.All();
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressFill,
                         ::testing::Values(FillCase{"five of twenty is a quarter", 5, 20, 0.25f},
                                           FillCase{"none killed is empty", 0, 20, 0.0f},
                                           FillCase{"all killed is full", 20, 20, 1.0f},
                                           FillCase{"more than planned stays full", 25, 20, 1.0f},
                                           // Nothing planned is left to kill.
                                           FillCase{"none of none is full", 0, 0, 1.0f},
                                           FillCase{"some of none is full", 3, 0, 1.0f}),
                         testing_support::NamedBy<&FillCase::name>());

TEST_F(UIManagerTest, LevelTextsCountFromOneAndTheLastLevelDoesNotWrapRound) {
  LoadHud();
  engine::Text& level = Label(t.world(), hud->node(), "Level");
  engine::Text& next = Label(t.world(), hud->node(), "Next");
  hud->levelText = &level;
  hud->nextLevelText = &next;
  hud->SetLevel(0);
  EXPECT_EQ(level.text, "1");
  EXPECT_EQ(next.text, "2");
  // The bank holds a level at the int range's end rather than wrapping it.
  hud->SetLevel(2147483647);
  EXPECT_EQ(level.text, "2147483648");
  EXPECT_EQ(next.text, "2147483649");
}

}  // namespace
