#pragma once
// Coin: a coin lying in the level. When the player touches it (a solid contact with a collider of
// a node tagged "Player", or of a body whose node is) it moves one coin of the level's reward into
// the purse, CoinsAmount + 1 and CoinsInLevel − 1, and destroys its node.
//
// It pays once: a second contact reported before its node goes at the end of the frame (two
// colliders of the player touching it in one physics step) is ignored. The purse is held at the
// int maximum and the unpaid reward never goes below 0: a negative reward would take coins out of
// the purse when the level is won. A coin with an unset data asset reports it once and stays.
//
// Needs a solid collider and, since two solid colliders touch only when one body is not
// kinematic, a dynamic body on the coin (a player moved as a kinematic body still touches it).
// Threading: main thread only.

#include "databank/assets/IntScriptableData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision.h"

class Coin : public engine::Component {
  SPINFORGE_COMPONENT(Coin)

  // Authored: the data assets keyed "CoinsAmount" and "CoinsInLevel".
  engine::Handle<ZelvoGames::Internal::DataBank::IntScriptableData> moneyAmount;
  engine::Handle<ZelvoGames::Internal::DataBank::IntScriptableData> coinsInLevel;

  void OnCollisionBegin(const engine::Collision& collision) override;

 private:
  bool m_collected = false;
};
