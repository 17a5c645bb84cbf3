/*
 * Turns data-bank values and wave events into HUD texts, a bar fill and panel animations. The
 * purse is pushed here by a subscription opened one frame after Start, while the level and the
 * victory reward are read once, when their methods are called. The countdown is a sequence that
 * works on the shared timerTimeLeft, which UpdateCurrentWave sets before starting it. The figures
 * go through Show, which accepts a null text and skips equal values.
 */
#include "game/ui/UIManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "databank/core/DataProvider.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "game/flow/Datakeys.h"
#include "game/flow/Extensions.h"

using ZelvoGames::Internal::DataBank::DataProvider;

namespace {

// Writes only a changed value: an equal one is left alone, so the text keeps its layout and its
// string (no copy, no allocation).
void Show(engine::Text* text, std::string_view value) {
  // Null is accepted, so callers can pass the result of Get() or Required() unchecked.
  if (text && text->text != value) text->text.assign(value);
}

// Formats on the stack; HUD figures are far shorter than the buffer.
template <class... A>
void ShowFormatted(engine::Text* text, fmt::format_string<A...> format, A&&... args) {
  if (!text) return;
  std::array<char, 64> buffer;
  const auto written = fmt::format_to_n(buffer.data(), buffer.size(), format, std::forward<A>(args)...);
  // written.size is the length the whole output needs, even when it was cut off at the buffer's
  // end; the min keeps the view inside the buffer.
  Show(text, std::string_view(buffer.data(), std::min(written.size, buffer.size())));
}

}  // namespace

// Without a slide, or without a rectangle on the slide's node, the panel stays where content put
// it.
void UIManager::OnCreate() {
  engine::TweenAnimation* slide = waveInformationIn.Get();
  if (!slide) return;
  if (auto* rect = slide->node().GetComponent<engine::RectTransform>())
    rect->SetAnchoredPosition({0, kHiddenPanelY});
}

void UIManager::Start() {
  StartSequence(FollowPurseNextFrame());
}

void UIManager::OnDestroyed() {
  // The watch callback captures this, so the subscription must end before the component is gone.
  m_coins->Reset();
}

engine::Sequence UIManager::FollowPurseNextFrame() {
  co_await engine::NextFrame{};
  const std::string_view key = ToString(Datakeys::CoinsAmount);
  *m_coins = DataProvider<int>::Watch(key, [this](const int& coins) { SetPlayerCoins(coins); });
  // The present value is also read once here, so the texts do not wait for the next change to show
  // the purse.
  int coins = 0;
  if (DataProvider<int>::TryGetValue(key, coins))
    SetPlayerCoins(coins);
  else
    engine::Log::WarningOnce(
        "UIManager on '{}': the data bank holds no '{}' yet, so the purse texts keep their authored text "
        "until it is set; give the scene a game manager (it binds the stored purse) or a data asset "
        "named '{}' in data/",
        node().name(), key, key);
}

engine::Text* UIManager::Required(const engine::Handle<engine::Text>& field, std::string_view name) const {
  if (engine::Text* text = field.Get()) return text;
  engine::Log::WarningOnce("UIManager on '{}': {} is not set (or its text was destroyed); point it at a Text",
                           node().name(), name);
  return nullptr;
}

void UIManager::SetLevel(int level) {
  // Widened: the level is held at the int range's end, never wrapped, so level + 2 must not wrap.
  const std::int64_t shown = level;
  // Level 0 shows 1 and 2; with a 32-bit int, level 2147483647 shows 2147483648 and 2147483649.
  ShowFormatted(Required(levelText, "levelText"), "{}", shown + 1);
  ShowFormatted(Required(nextLevelText, "nextLevelText"), "{}", shown + 2);
}

void UIManager::SetPlayerCoins(int coins) {
  if (playerCoinsTexts.empty()) return;
  // 16 characters hold any 32-bit int, the longest being "-2147483648" with 11. The number is
  // formatted once and shared by all the texts.
  std::array<char, 16> buffer;
  const auto written = fmt::format_to_n(buffer.data(), buffer.size(), "{}", coins);
  const std::string_view shown(buffer.data(), std::min(written.size, buffer.size()));
  for (const auto& text : playerCoinsTexts) Show(text.Get(), shown);
}

void UIManager::InitWaveInformation() {
  if (engine::Image* bar = progressionSlider.Get()) bar->SetFillAmount(0);
  int level = 0;
  // A missing level only leaves the two level texts alone; the panel below still slides in.
  if (DataProvider<int>::TryGetValue(ToString(Datakeys::CurrentLevel), level))
    SetLevel(level);
  else
    engine::Log::WarningOnce(
        "UIManager on '{}': the data bank holds no 'CurrentLevel', so the level texts keep their authored "
        "text; give the scene a game manager or a data asset named 'CurrentLevel' in data/",
        node().name());
  // Restart begins the slide from its start again, even if HideWaveInformation last ran it
  // backwards.
  if (engine::TweenAnimation* slide = waveInformationIn.Get())
    slide->Restart();
  else
    engine::Log::WarningOnce(
        "UIManager on '{}': waveInformationIn is not set; point it at the wave panel's TweenAnimation "
        "so the panel slides in",
        node().name());
}

void UIManager::HideWaveInformation() {
  if (engine::TweenAnimation* slide = waveInformationIn.Get()) slide->PlayBackwards();
}

void UIManager::FillVictoryData() {
  const int reward = Extensions::Get<int>(Datakeys::CoinsInLevel);
  // The number brings its own minus sign, so only the plus is added by hand, and 0 gets neither.
  ShowFormatted(Required(coinsWonInLevelText, "coinsWonInLevelText"), "{}{}", reward > 0 ? "+" : "", reward);
}

void UIManager::AnimateEndGameUI() {
  // An unset or destroyed animation is skipped without a message, and the ones after it still
  // play.
  for (const auto& animation : winCanvasAnimations)
    if (engine::TweenAnimation* a = animation.Get()) a->Restart();
}

void UIManager::UpdateCurrentWave(int currentWave, int totalAmountWaves, int timeBetweenWave) {
  ShowFormatted(Required(waveAmountText, "waveAmountText"), "Wave {} / {}", currentWave, totalAmountWaves);
  if (currentWave == totalAmountWaves) return;
  // Left negative, the value would reach the text as it is: -5 would read "0:-5".
  if (timeBetweenWave < 0) {
    engine::Log::Warning("UIManager on '{}': a countdown of {} s to the next wave; counting from 0 instead",
                         node().name(), timeBetweenWave);
    timeBetweenWave = 0;
  }
  timerTimeLeft = timeBetweenWave;
  // Both sequences would decrement the same timerTimeLeft, so an old one left running would make
  // the new countdown lose two seconds per second.
  timerCoroutine.Stop();
  timerCoroutine = StartSequence(UpdateTimer());
}

void UIManager::UpdateProgressionSlider(int amountEnemiesKilled, int totalAmountEnemies) {
  engine::Image* bar = progressionSlider.Get();
  if (!bar) return;
  // The casts come before the division: 3 of 8 gives 0.375, where integer division would give 0.
  // Testing the total first also keeps a zero out of the divisor.
  const float fill = totalAmountEnemies > 0
                         ? static_cast<float>(amountEnemiesKilled) / static_cast<float>(totalAmountEnemies)
                         : 1.0f;
  bar->SetFillAmount(fill);
}

// Shows first and waits afterwards, so the starting value is up before the first second passes and
// 0:00 stays for a full second. From 2 the text reads 0:02, 0:01, 0:00 and is cleared after 3 s,
// when the count reaches -1.
engine::Sequence UIManager::UpdateTimer() {
  while (true) {
    UpdateTimerText();
    co_await engine::WaitSeconds{1};
    --timerTimeLeft;
    if (timerTimeLeft < 0) {
      Show(waveTimerText.Get(), "");
      co_return;
    }
  }
}

void UIManager::UpdateTimerText() {
  timeLeftSpan = std::chrono::seconds(timerTimeLeft);
  // The remainder drops whole hours: 3725 s is 62 minutes, 62 % 60 = 2, and with 5 s left over the
  // text reads "2:05".
  const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(timeLeftSpan).count() % 60;
  const auto seconds = timeLeftSpan.count() % 60;
  ShowFormatted(Required(waveTimerText, "waveTimerText"), "{}:{:02}", minutes, seconds);
}
