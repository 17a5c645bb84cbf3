#include "game/flow/PlayerStats.h"

#include <string>

#include "engine/core/Log.h"
#include "game/flow/Extensions.h"

using ZelvoGames::Internal::Utilities::PlayerInt;

PlayerStats::PlayerStats() {
  for (Datakeys key : {Datakeys::CurrentLevel, Datakeys::CoinsAmount, Datakeys::UsingVibrations,
                       Datakeys::DamageLevel, Datakeys::SizeLevel, Datakeys::SpinSpeedLevel})
    SetBoundPropertyInt(key);
}

PlayerStats::~PlayerStats() {
  for (Bound& b : m_bound)
    Extensions::UnSubscribe<int>(b.key, Extensions::Handler<int>::Bind<&PlayerInt::Set>(b.value.get()));
}

void PlayerStats::SetBoundPropertyInt(Datakeys key) {
  std::string name(ToString(key));
  auto stored = std::make_unique<PlayerInt>(name, 0);
  PlayerInt* p = stored.get();
  m_bound.push_back({key, std::move(stored)});
  // A level, a purse or an upgrade level below 0 comes only from an edited or damaged save; taken
  // as it stands it would show level 0 or less, or make an upgrade cheaper than its base price.
  if (key != Datakeys::UsingVibrations && p->value < 0) {
    engine::Log::Warning(
        "the save holds {} = {}, below its least value 0 (an edited or damaged save); the game uses 0 and "
        "stores that",
        name, p->value);
    p->value = 0;
  }
  // The -1 first makes sure the stored value notifies even when the bank already held it.
  Extensions::Set<int>(key, -1);
  Extensions::Set<int>(key, p->value);
  Extensions::Subscribe<int>(key, Extensions::Handler<int>::Bind<&PlayerInt::Set>(p));
}

const PlayerInt* PlayerStats::Binding(Datakeys key) const {
  for (const Bound& b : m_bound)
    if (b.key == key) return b.value.get();
  return nullptr;
}
