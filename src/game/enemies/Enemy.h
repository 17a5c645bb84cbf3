#pragma once
// Enemy: the component on every enemy character. Its group creates it, places it and initialises
// it with a difficulty; it stands for a second, then walks straight at the Forge and strikes it
// every 1.5 s from inside the Forge's enemy zone, until it dies or the level is lost.
//
//   Enemy& enemy = *world.Instantiate(enemyTemplate).GetComponent<Enemy>();
//   enemy.Init(EnemyDifficulty::HARD);   // once, right after it is created
//   enemy.SetPosition(spawnPoint);       // the agent comes on at the end of the frame
//
// Strength: with L the stored "CurrentLevel" (a negative one counts as 0) and d the difficulty's
// value, Init raises maxLife by d × (L div 2) and damage by d; a boss then has 5 times the life,
// 4 times the damage, twice the size and the scene's boss tag. Sums are held at the int maximum.
//
// Weapon hits (Hit) lower the life, never below 0, and stagger the enemy for timeToRunAfterHit
// seconds with a knock-back (not a boss). The hit that takes the life to 0 asks the SliceKnife on
// this node for a cut; the slicing component then calls Kill on both halves (the copy first), and
// only the original raises "OnEnemyKilled" and adds a coin. Without a knife, or when the knife
// refuses a cut that is not already under way, the enemy is killed whole. A dead enemy is final:
// later hits, zone contacts and Kill calls change nothing.
//
// Animator interface: float "Velocity" (3 walking, 0 standing), bool "IsHitting", trigger
// "HitForge", states "Hit" and "EnemyVictory" played on layer 0 from their start.
// Physics layers: the node is on kAliveLayer while alive and kDeadLayer once dead; Init moves the
// ragdoll colliders' nodes to kRagdollLayer; the Forge's zone is a trigger on kForgeZoneLayer. The
// node needs a collider of its own that meets the zone, on a kinematic root Rigidbody.
//
// Parts: the ragdoll lists, hipsTransform, rightHandTransform and skinnedMeshRenderer are authored,
// or, left empty, found by Init on the model built below the node (a content template cannot name
// a model's bones, which exist only once the model is built): every Rigidbody and Collider below
// the node (not on it), the bones "Hips" and "RightHand" (the node itself when missing) and the
// skinned renderer of the node "Body".
//
// Copies: the positive half of a cut is a copy of the node (Instantiate). The parts above follow
// into the copy; the references Init sets (agent, animator, root body, knife, life bar, Forge) and
// the running strike do not, which is how Kill tells the fresh half from the original.
//
// Units: metres, seconds, degrees. Threading: main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/core/Vector.h"
#include "engine/rendering/Material.h"
#include "game/enemies/EnemyDifficulty.h"
#include "game/enemies/EnemyType.h"

namespace engine {
class Animator;
class Collider;
class NavMeshAgent;
class Rigidbody;
class SkinnedMeshRenderer;
class SliceKnife;
}  // namespace engine

class Lifebar;

class Enemy : public engine::Component {
  SPINFORGE_COMPONENT(Enemy)

 public:
  static constexpr int kAliveLayer = 8;
  static constexpr int kDeadLayer = 10;
  static constexpr int kRagdollLayer = 11;
  static constexpr int kForgeZoneLayer = 12;
  static constexpr float kWalkSpeed = 6;        // metres per second, straight at the Forge
  static constexpr float kTurnSpeed = 500;      // degrees per second
  static constexpr float kWalkingVelocity = 3;  // the animator's "Velocity" while walking
  static constexpr float kChaseDelay = 1;       // seconds standing after Init
  static constexpr float kStrikeWindUp = 0.5f;  // seconds from the swing to the blow
  static constexpr float kKnockBack = 2;        // newton seconds of a stagger's impulse
  static constexpr int kBossLifeFactor = 5;
  static constexpr int kBossDamageFactor = 4;
  static constexpr engine::Vec3 kBossTagOffset{0, 8, 0};         // metres above the boss
  static constexpr engine::Vec3 kHitEffectOffset{0, 1.025f, 0};  // metres above the position

  // Authored.
  int maxLife = 3;  // raised by Init
  // Run time.
  int currentLife = 0;  // 0..maxLife
  // Authored.
  int damage = 1;  // of one strike on the Forge; raised by Init
  std::vector<engine::Handle<engine::Collider>> ragdollColliders;
  std::vector<engine::Handle<engine::Rigidbody>> ragdollRigidbodies;
  engine::Handle<engine::Node> hipsTransform;  // what the life bar follows
  engine::Handle<engine::SkinnedMeshRenderer> skinnedMeshRenderer;
  std::vector<engine::Handle<engine::Material>> difficultyMaterials;  // indexed by difficulty value
  engine::Handle<engine::Node> rightHandTransform;                    // where a strike shows
  EnemyType enemyType = EnemyType::HUMANOID;

  // Run time: set by Init. The references start empty in a copy (see above).
  EnemyDifficulty enemyDifficulty = EnemyDifficulty::NORMAL;
  engine::NotCopied<engine::Handle<Lifebar>> lifebar;
  engine::NotCopied<engine::Handle<engine::Animator>> animator;
  engine::NotCopied<engine::Handle<engine::Rigidbody>> ownRigidbody;
  engine::NotCopied<engine::Handle<engine::NavMeshAgent>> navMeshAgent;
  engine::NotCopied<engine::Handle<engine::SliceKnife>> sliceKnife;
  engine::NotCopied<engine::Handle<engine::Node>> forgeTransform;
  bool isChasingForge = false;  // walking and striking are allowed
  bool isNextToForge = false;   // inside the Forge's enemy zone
  bool isDead = false;
  bool isHit = false;  // staggered
  // Authored.
  float timeToRunAfterHit = 1;  // seconds of a stagger
  // Run time.
  float currentTimeToRunAfterHit = 0;
  // Authored.
  float timeBeforeNextHit = 1.5f;  // seconds between strikes
  // Run time.
  float currentTimeBeforeNextHit = 0;
  static const int Velocity;                               // the animator's "Velocity"
  engine::NotCopied<engine::SequenceHandle> hitCoroutine;  // the last strike started

  void Init(EnemyDifficulty difficulty);
  void SetPosition(engine::Vec3 newPosition);
  // A weapon hit of amountDamages (>= 0).
  void Hit(int amountDamages);
  void Kill();
  void BlowAway();
  // The level is lost: a live enemy stops where it is and cheers.
  void OnPlayerLosing();
  // True exactly when the difficulty is BOSS, whatever the type.
  bool IsBoss() const { return enemyDifficulty == EnemyDifficulty::BOSS; }

  void Update() override;
  void PostUpdate() override;
  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;
  void RemapReferences(const engine::ObjectRemap& remap) override;

 private:
  engine::Sequence Hit();
  void ActivateRagdoll(bool isActivated);
  void MovementUpdate();
  void HitUpdate();
  engine::Sequence DelayBeforeChasingForge();
  engine::Sequence EnableNavMesh();
  void FindMissingParts();
  void Strengthen(int level);
  void Dress();
  void TakeLifebar();
  void ShowHitEffect(engine::Vec3 where);
  // Normalised, from the player to this enemy; zero without a player.
  engine::Vec3 AwayFromPlayer() const;

  engine::NotCopied<engine::SequenceHandle> m_chaseDelay;
};
