/*
 * Turns the player's first solid contact into a payment: the contact is filtered by tag, both data
 * assets are resolved before either is changed, and only then are the two amounts updated and the
 * node destroyed.
 */
#include "game/forge/Coin.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace {

bool IsPlayer(const engine::Collision& collision) {
  if (collision.collider && collision.collider->node().CompareTag("Player")) return true;
  return collision.rigidbody && collision.rigidbody->node().CompareTag("Player");
}

}  // namespace

void Coin::OnCollisionBegin(const engine::Collision& collision) {
  if (m_collected || !IsPlayer(collision)) return;
  auto* purse = moneyAmount.Get();
  auto* reward = coinsInLevel.Get();
  if (!purse || !reward) {
    engine::Log::ErrorOnce(
        "Coin on '{}': {} is not set, so the coin cannot pay and stays. Point moneyAmount at the CoinsAmount "
        "asset and coinsInLevel at the CoinsInLevel asset.",
        node().name(), purse ? "coinsInLevel" : "moneyAmount");
    return;
  }
  // Set only after both assets resolved, so a coin that stopped above tries again at its next
  // contact.
  m_collected = true;
  purse->Add(1);
  // A reward of 1 drops to 0; at 0 the purse still gains its coin.
  if (reward->Value() > 0) reward->Add(-1);
  if (engine::World* world = node().world()) world->Destroy(node());
}
