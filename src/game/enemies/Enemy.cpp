/*
 * Runs an enemy from set-up to death. Init gathers parts, scales strength and starts a delay,
 * after which Update picks one of three behaviours each frame: stagger, strike or walk. Trigger
 * contacts switch between walking and striking, and weapon hits start a stagger or, at zero life,
 * lead to Kill. Kill stops the running sequences, turns the agent and animator off and gives the
 * body to physics. The flags isDead, isChasingForge, isNextToForge and isHit hold the state, and
 * isDead overrides the others.
 */
#include "game/enemies/Enemy.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>

#include "databank/core/DataProvider.h"
#include "databank/core/EventProvider.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Skeleton.h"
#include "engine/animation/SkinnedMeshRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/haptics/Haptics.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/slicing/SliceKnife.h"
#include "engine/slicing/Sliceable.h"
#include "game/enemies/BossTag.h"
#include "game/enemies/Lifebar.h"
#include "game/flow/Extensions.h"
#include "game/forge/Forge.h"
#include "game/player/PlayerController.h"
#include "game/ui/Pool.h"
#include "game/ui/UIPool.h"

namespace {

using ZelvoGames::Internal::DataBank::DataProvider;
using ZelvoGames::Internal::DataBank::EventProvider;

const int kIsHitting = engine::Animator::StringToHash("IsHitting");
const int kHitForge = engine::Animator::StringToHash("HitForge");
constexpr std::string_view kHitState = "Hit";
constexpr std::string_view kVictoryState = "EnemyVictory";

// Strength sums are made in 64 bits and clamped here, so 3000000000 becomes 2147483647 instead of
// wrapping to a negative life.
int HeldInInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

}  // namespace

const int Enemy::Velocity = engine::Animator::StringToHash("Velocity");

// The order matters: parts are found before the ragdoll is switched off and the life bar is
// attached to the hips, and strength is settled before currentLife and the bar take maxLife. A
// second call would raise the strength again.
void Enemy::Init(EnemyDifficulty difficulty) {
  enemyDifficulty = difficulty;
  *sliceKnife = node().GetComponent<engine::SliceKnife>();
  *navMeshAgent = node().GetComponent<engine::NavMeshAgent>();
  *animator = node().GetComponent<engine::Animator>();
  *ownRigidbody = node().GetComponent<engine::Rigidbody>();
  // MovementUpdate turns the body itself; an agent that also turned it would compete with that.
  if (engine::NavMeshAgent* agent = navMeshAgent->Get()) agent->updateRotation = false;
  FindMissingParts();

  int level = 0;
  if (!DataProvider<int>::TryGetValue(ToString(Datakeys::CurrentLevel), level))
    engine::Log::WarningOnce(
        "Enemy on '{}': the data bank has no CurrentLevel; the enemy is made for level 0", node().name());
  Strengthen(level);
  if (IsBoss()) {
    engine::Transform& t = transform();
    t.SetLocalScale(t.localScale() * 2.0f);
    BossTag::Instance().Init(&node(), kBossTagOffset);
  }
  currentLife = maxLife;

  ActivateRagdoll(false);
  for (const auto& handle : ragdollColliders)
    if (engine::Collider* c = handle.Get()) c->node().SetLayer(kRagdollLayer);

  if (enemyType == EnemyType::HUMANOID) Dress();
  TakeLifebar();
  *forgeTransform = &Forge::Instance().node();
  *m_chaseDelay = StartSequence(DelayBeforeChasingForge());
}

// With difficulty value 2 at level 7, half the level is 3, so a life of 3 becomes 3 + 2 × 3 = 9
// and a damage of 1 becomes 3. A boss multiplies after these additions, not before.
void Enemy::Strengthen(int level) {
  const std::int64_t d = static_cast<std::int64_t>(enemyDifficulty);
  const std::int64_t halfLevel = std::max(level, 0) / 2;
  std::int64_t life = maxLife + d * halfLevel;
  std::int64_t strike = damage + d;
  if (IsBoss()) {
    life = HeldInInt(life) * std::int64_t{kBossLifeFactor};
    strike = HeldInInt(strike) * std::int64_t{kBossDamageFactor};
  }
  maxLife = HeldInInt(life);
  damage = HeldInInt(strike);
}

void Enemy::Dress() {
  const auto d = static_cast<std::size_t>(enemyDifficulty);
  engine::Material* material = d < difficultyMaterials.size() ? difficultyMaterials[d].Get() : nullptr;
  if (engine::SkinnedMeshRenderer* body = skinnedMeshRenderer.Get()) {
    if (material)
      body->SetSharedMaterial(material);
    else
      engine::Log::WarningOnce(
          "Enemy on '{}': difficultyMaterials has no material at {}; give it one per difficulty (NORMAL, "
          "MEDIUM, HARD, BOSS). The body keeps its material.",
          node().name(), d);
  }
  // This replaces the authored scale, for example with 1.2 at difficulty value 2. A boss is left
  // out because Init has already doubled its scale.
  if (!IsBoss()) {
    const float scale = 1.0f + 0.1f * static_cast<float>(d);
    transform().SetLocalScale({scale, scale, scale});
  }
}

void Enemy::TakeLifebar() {
  UIPool* pool = UIPool::Instance();
  engine::Node* bar = pool ? pool->GetPooledObject("LifeBar") : nullptr;
  Lifebar* lifebarComponent = bar ? bar->GetComponent<Lifebar>() : nullptr;
  if (!lifebarComponent) {
    engine::Log::WarningOnce(
        "Enemy on '{}': no free \"LifeBar\" in the UI pool; give the UIPool a LifeBar item that expands. "
        "The enemy has no life bar.",
        node().name());
    return;
  }
  bar->SetActive(true);
  lifebarComponent->Init(hipsTransform.Get(), maxLife);
  *lifebar = lifebarComponent;
}

// Only empty slots are filled, so authored parts win. The root's own body and collider stay out of
// the lists: ActivateRagdoll(false) would otherwise disable the collider that has to meet the
// Forge's zone.
void Enemy::FindMissingParts() {
  engine::Node& root = node();
  if (ragdollRigidbodies.empty())
    for (engine::Rigidbody* body : root.GetComponentsInChildren<engine::Rigidbody>(true))
      if (&body->node() != &root) ragdollRigidbodies.emplace_back(body);
  if (ragdollColliders.empty())
    for (engine::Collider* collider : root.GetComponentsInChildren<engine::Collider>(true))
      if (&collider->node() != &root) ragdollColliders.emplace_back(collider);
  if (!hipsTransform) {
    engine::Node* hips = engine::Skeleton::FindBone(root, "Hips");
    hipsTransform = hips ? hips : &root;
  }
  if (!rightHandTransform) {
    engine::Node* hand = engine::Skeleton::FindBone(root, "RightHand");
    rightHandTransform = hand ? hand : &root;
  }
  if (!skinnedMeshRenderer)
    if (engine::Node* body = engine::Skeleton::FindBone(root, "Body"))
      skinnedMeshRenderer = body->GetComponent<engine::SkinnedMeshRenderer>();
}

void Enemy::SetPosition(engine::Vec3 newPosition) {
  transform().SetPosition(newPosition);
  // The agent handle is read after the wait, so Init must have run by the end of this frame for
  // the agent to be enabled.
  StartSequence(EnableNavMesh());
}

engine::Sequence Enemy::EnableNavMesh() {
  co_await engine::EndOfFrame{};
  if (engine::NavMeshAgent* agent = navMeshAgent->Get()) agent->SetEnabled(true);
}

engine::Sequence Enemy::DelayBeforeChasingForge() {
  co_await engine::WaitSeconds{kChaseDelay};
  if (isDead) co_return;
  isChasingForge = true;
  if (engine::Animator* a = animator->Get()) a->SetFloat(Velocity, kWalkingVelocity);
}

// Off means colliders disabled and bodies kinematic without gravity, so that the animator alone
// poses the bones; on hands them to physics.
void Enemy::ActivateRagdoll(bool isActivated) {
  for (const auto& handle : ragdollColliders)
    if (engine::Collider* c = handle.Get()) c->SetEnabled(isActivated);
  for (const auto& handle : ragdollRigidbodies) {
    if (engine::Rigidbody* body = handle.Get()) {
      body->SetIsKinematic(!isActivated);
      body->SetUseGravity(isActivated);
    }
  }
}

void Enemy::Update() {
  if (isDead || !isChasingForge) return;
  const float dt = engine::Time::DeltaTime();
  // A stagger comes before striking and walking, and the strike timer stands still during it. When
  // it ends the root body turns kinematic again, and the walking animation resumes only outside
  // the zone.
  if (isHit) {
    currentTimeToRunAfterHit += dt;
    if (currentTimeToRunAfterHit > timeToRunAfterHit) {
      isHit = false;
      if (engine::Rigidbody* body = ownRigidbody->Get()) body->SetIsKinematic(true);
      if (!isNextToForge)
        if (engine::Animator* a = animator->Get()) a->SetFloat(Velocity, kWalkingVelocity);
    }
  } else if (isNextToForge) {
    HitUpdate();
  } else {
    MovementUpdate();
  }
}

void Enemy::PostUpdate() {
  engine::NavMeshAgent* agent = navMeshAgent->Get();
  // The enemy moves by its transform, not by the agent, so the agent is told the new place after
  // Update has set it.
  if (agent && agent->enabledInTree()) agent->SetNextPosition(transform().position());
}

void Enemy::MovementUpdate() {
  const engine::Node* forge = forgeTransform->Get();
  if (!forge) return;
  const float dt = engine::Time::DeltaTime();
  engine::Transform& t = transform();
  const engine::Vec3 d = (forge->transform().position() - t.position()).Normalized();
  // Standing exactly on the Forge gives no direction to face or walk in. Otherwise a frame of 0.02
  // s moves the enemy 0.12 m and turns it by at most 10 degrees. The direction includes any height
  // difference.
  if (d == engine::Vec3{}) return;
  t.SetPosition(t.position() + d * (kWalkSpeed * dt));
  t.SetRotation(engine::RotateTowards(t.rotation(), engine::Quat::LookRotation(d), kTurnSpeed * dt));
}

void Enemy::HitUpdate() {
  currentTimeBeforeNextHit += engine::Time::DeltaTime();
  if (currentTimeBeforeNextHit > timeBeforeNextHit) {
    currentTimeBeforeNextHit = 0;
    *hitCoroutine = StartSequence(Hit());
  }
}

engine::Sequence Enemy::Hit() {
  if (engine::Animator* a = animator->Get()) a->SetTrigger(kHitForge);
  // The blow lands half a second after the swing starts. Kill and OnPlayerLosing can stop the
  // sequence during this wait, and then the Forge takes no damage.
  co_await engine::WaitSeconds{kStrikeWindUp};
  Forge::Instance().Hit(damage);
  if (const engine::Node* hand = rightHandTransform.Get()) ShowHitEffect(hand->transform().position());
}

void Enemy::OnTriggerBegin(engine::Collider& other) {
  if (isDead || other.node().layer() != kForgeZoneLayer) return;
  // Counting from 0 on entry, the first swing starts after about 1.5 s and its blow lands at about
  // 2 s with the default timing.
  currentTimeBeforeNextHit = 0;
  isNextToForge = true;
  if (engine::Animator* a = animator->Get()) {
    a->SetFloat(Velocity, 0);
    a->SetBool(kIsHitting, true);
  }
}

void Enemy::OnTriggerEnd(engine::Collider& other) {
  if (isDead || other.node().layer() != kForgeZoneLayer) return;
  isNextToForge = false;
  if (engine::Animator* a = animator->Get()) a->SetBool(kIsHitting, false);
}

void Enemy::Hit(int amountDamages) {
  // A dead enemy's bar has gone back to the pool and may already follow another enemy.
  if (isDead) return;
  // Subtracting in 64 bits avoids overflow, and the floor turns a hit of 5 on a life of 3 into 0,
  // which the test for death below relies on.
  currentLife = HeldInInt(std::max<std::int64_t>(0, std::int64_t{currentLife} - amountDamages));
  if (Lifebar* bar = lifebar->Get()) bar->UpdateValue(currentLife);
  ShowHitEffect(transform().position() + kHitEffectOffset);
  engine::Haptics::Light();

  if (currentLife == 0) {
    engine::SliceKnife* knife = sliceKnife->Get();
    // An accepted cut ends the method here, because the slicing component will call Kill.
    if (knife && knife->Slice()) return;
    const engine::Sliceable* sliceable = node().GetComponent<engine::Sliceable>();
    if (sliceable && sliceable->sliceInProgress()) return;  // the cut under way kills it
    // Nothing will cut it: it must still die.
    Kill();
    return;
  }
  if (IsBoss()) return;

  if (engine::Animator* a = animator->Get()) {
    a->SetFloat(Velocity, 0);
    a->Play(kHitState, 0, 0.0f);
  }
  // A further hit restarts the stagger instead of adding to it.
  currentTimeToRunAfterHit = 0;
  isHit = true;
  if (engine::Rigidbody* body = ownRigidbody->Get()) {
    // Must come before the impulse, since a kinematic body does not respond to forces. The push
    // has no vertical part, so the enemy slides instead of lifting.
    body->SetIsKinematic(false);
    const engine::Vec3 away = AwayFromPlayer();
    body->AddForce({kKnockBack * away.x, 0, kKnockBack * away.z}, engine::ForceMode::Impulse);
  }
}

void Enemy::Kill() {
  if (isDead) return;
  // Set before listeners are told, so a Kill call made from an event handler returns at once and
  // cannot earn a second coin.
  isDead = true;
  node().SetLayer(kDeadLayer);
  hitCoroutine->Stop();
  m_chaseDelay->Stop();

  // An empty agent handle marks the fresh half, so the node needs a NavMeshAgent: an original
  // without one would raise no event and earn no coin.
  if (!*navMeshAgent) {
    // The fresh half of a cut: its own parts, not the original's.
    *navMeshAgent = node().GetComponent<engine::NavMeshAgent>();
    *animator = node().GetComponent<engine::Animator>();
    *ownRigidbody = node().GetComponent<engine::Rigidbody>();
  } else {
    EventProvider<>::Invoke("OnEnemyKilled");
    int coins = 0;
    // The value is read only to learn whether the key exists.
    if (DataProvider<int>::TryGetValue(ToString(Datakeys::CoinsAmount), coins))
      Extensions::IncrementInt(Datakeys::CoinsAmount);
    else
      engine::Log::WarningOnce("Enemy on '{}': the data bank has no CoinsAmount; the kill earns no coin",
                               node().name());
    if (IsBoss()) BossTag::Instance().Hide();
  }

  // The agent and animator go off before physics takes over, or they would keep writing positions
  // and poses against the ragdoll.
  if (engine::NavMeshAgent* agent = navMeshAgent->Get()) agent->SetEnabled(false);
  if (engine::Animator* a = animator->Get()) a->SetEnabled(false);
  if (engine::Rigidbody* body = ownRigidbody->Get()) {
    body->SetIsKinematic(false);
    body->SetUseGravity(true);
  }
  if (engine::Collider* collider = node().GetComponent<engine::Collider>()) collider->SetIsTrigger(true);
  // The bodies must be dynamic before BlowAway, or its impulses would do nothing.
  ActivateRagdoll(true);
  BlowAway();
}

void Enemy::BlowAway() {
  // With the player straight behind along x, d is (1, 0, 0) and each active part of a humanoid
  // gets an impulse of (55, 30, 0). Without a player d is zero and only the lift remains.
  const engine::Vec3 d = AwayFromPlayer();
  const bool humanoid = enemyType == EnemyType::HUMANOID;
  const float push = humanoid ? 55.0f : 85.0f;
  const float lift = humanoid ? 30.0f : 60.0f;
  const float twist = humanoid ? 50.0f : 70.0f;
  for (const auto& handle : ragdollRigidbodies) {
    engine::Rigidbody* body = handle.Get();
    if (!body || !body->node().activeInTree()) continue;
    body->AddForce({push * d.x, lift, push * d.z}, engine::ForceMode::Impulse);
    body->AddTorque({twist * d.x, 0, twist * d.z}, engine::ForceMode::Impulse);
  }
}

void Enemy::OnPlayerLosing() {
  if (isDead) return;
  // Update returns early from now on, so whatever it would have finished is ended below.
  isChasingForge = false;
  // Still standing after Init: the delay must not send it walking after all; a swing under way
  // lands no blow.
  m_chaseDelay->Stop();
  hitCoroutine->Stop();
  if (isHit) {
    // A stagger is not finished by Update any more: end it here, or the body drifts for ever.
    isHit = false;
    if (engine::Rigidbody* body = ownRigidbody->Get()) body->SetIsKinematic(true);
  }
  if (engine::Animator* a = animator->Get()) {
    a->SetFloat(Velocity, 0);
    a->Play(kVictoryState, 0, 0.0f);
  }
}

void Enemy::ShowHitEffect(engine::Vec3 where) {
  Pool* pool = Pool::Instance();
  engine::Node* effect = pool ? pool->GetPooledObject("Hit") : nullptr;
  if (!effect) return;  // a scene without hit effects shows none
  // Placed before it is activated, so the pooled effect does not start at its previous spot.
  effect->transform().SetPosition(where);
  effect->SetActive(true);
}

engine::Vec3 Enemy::AwayFromPlayer() const {
  const PlayerController* player = PlayerController::Instance();
  if (!player) return {};
  return (transform().position() - player->node().transform().position()).Normalized();
}

void Enemy::RemapReferences(const engine::ObjectRemap& remap) {
  // A fresh half never runs Init, so its Kill works on these handles as they were copied; left
  // unmapped, they would switch the original's bones. The materials are shared assets and need no
  // remapping.
  for (auto& handle : ragdollColliders) remap.Apply(handle);
  for (auto& handle : ragdollRigidbodies) remap.Apply(handle);
  remap.Apply(hipsTransform);
  remap.Apply(skinnedMeshRenderer);
  remap.Apply(rightHandTransform);
}
