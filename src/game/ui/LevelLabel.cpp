/*
 * Shows the stored level, plus one, behind a prefix. Start watches the key and also reads it once,
 * and both paths end in Show.
 */
#include "game/ui/LevelLabel.h"

#include <fmt/format.h>

#include <array>
#include <string_view>

#include "databank/core/DataProvider.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/graphics/Text.h"
#include "game/flow/Datakeys.h"

using ZelvoGames::Internal::DataBank::DataProvider;

void LevelLabel::Start() {
  if (!text) {
    engine::Log::WarningOnce("LevelLabel on '{}': text is not set; point it at the Text that shows the level",
                             node().name());
    return;
  }
  const std::string_view key = ToString(Datakeys::CurrentLevel);
  *m_level = DataProvider<int>::Watch(key, [this](const int& level) { Show(level); });
  // The direct read shows a value that is already stored without waiting for a change.
  int level = 0;
  if (DataProvider<int>::TryGetValue(key, level)) Show(level);
}

void LevelLabel::OnDestroyed() {
  m_level->Reset();
}

void LevelLabel::Show(int level) {
  engine::Text* label = text.Get();
  if (!label) return;
  std::array<char, 96> buffer;
  const auto written =
      fmt::format_to_n(buffer.data(), buffer.size(), "{}{}", prefix, static_cast<long long>(level) + 1);
  // format_to_n reports the full length even when the text was cut, so a long prefix could
  // otherwise make the view run past the 96 characters.
  const std::string_view shown(buffer.data(), std::min<std::size_t>(written.size, buffer.size()));
  if (label->text != shown) label->text.assign(shown);
}
