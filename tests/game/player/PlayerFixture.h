#pragma once
// The player's stepping fixture: a scene with the player (the art kit's Humanoid with its hammer,
// a Weapon with a trigger collider and a kinematic body on the hammer, the kit's Animator, a
// navigation agent) at the origin facing +z, the whirlwind, and a world pool with the "Upgrade"
// effect. The joystick is a JoystickData asset whose value the test writes into the data bank as
// the touch area would. Enemies are stand-in bodies: a sphere collider of 0.5 m on a node of the
// given layer (8: live enemies) with a kinematic body. Frames last 1/60 s.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "artkit/ArtModel.h"
#include "artkit/Character.h"
#include "databank/core/DataProvider.h"
#include "engine/animation/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/TrailRenderer.h"
#include "game/GameFixture.h"
#include "game/flow/Extensions.h"
#include "game/player/PlayerController.h"
#include "game/player/Weapon.h"
#include "game/player/Whirlwind.h"
#include "game/ui/Pool.h"
#include "input/JoystickData.h"

namespace player_test {

using engine::Node;
using engine::Vec2;
using engine::Vec3;
using ZelvoGames::Internal::VirtualInput::JoystickData;
using ZelvoGames::Internal::VirtualInput::JoystickInput;

inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr int kPlayerLayer = 7;
inline constexpr int kEnemyLayer = 8;

// The whole frames in `seconds`, rounded.
inline int FramesIn(double seconds) {
  return static_cast<int>(std::lround(seconds / kFrame));
}

// Angle in degrees about world up from +z to the node's forward, in (-180, 180].
inline float Yaw(const Node& node) {
  const Vec3 f = node.transform().forward();
  return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
}

// How far a yaw moved, in (-180, 180].
inline float YawDelta(float before, float after) {
  float d = std::fmod(after - before, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

class PlayerTest : public GameFixture {
 protected:
  PlayerTest() {
    SetLevels(0, 0, 0);
    joystickAsset->OnEnabled();
  }

  static void SetLevels(int damage, int size, int spinSpeed) {
    Extensions::Set<int>(Datakeys::DamageLevel, damage);
    Extensions::Set<int>(Datakeys::SizeLevel, size);
    Extensions::Set<int>(Datakeys::SpinSpeedLevel, spinSpeed);
  }

  // Loads the scene; `extra` adds to it in the same batch.
  void Load(const std::function<void(engine::World&)>& extra = {}) {
    t.LoadScene([this, extra](engine::World& w) {
      Node& p = w.CreateNode("Player");
      p.SetLayer(kPlayerLayer);
      auto& model = p.AddComponent<artkit::ArtModel>();
      model.model = "Humanoid";
      model.withHammer = true;
      model.Build();
      agent = &p.AddComponent<engine::NavMeshAgent>();
      player = &p.AddComponent<PlayerController>();
      animator = p.GetComponent<engine::Animator>();
      player->animator = animator;
      player->joystickData = joystickAsset.get();

      Node& hammer = *model.Bone(artkit::bones::kWeaponSocket)->Find("Hammer");
      hammer.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
      hammer.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
      trail = &hammer.AddComponent<engine::TrailRenderer>();
      weapon = &hammer.AddComponent<Weapon>();
      weapon->trailRenderer = trail;
      player->hammer = weapon;

      Node& whirl = w.CreateNode("Whirlwind");
      auto& whirlModel = whirl.AddComponent<artkit::ArtModel>();
      whirlModel.model = "Whirlwind";
      whirlwind = &whirl.AddComponent<Whirlwind>();

      auto& pool = w.CreateNode("Pools").AddComponent<Pool>();
      pool.itemsToPool.push_back({std::make_shared<const Node>("Upgrade"), 1, false});
      if (extra) extra(w);
    });
  }

  // What the touch area does: the asset's value with this deflection.
  void SetJoystick(Vec2 deflection) {
    JoystickInput input = joystickAsset->Value();
    input.joystick = deflection;
    input.active = deflection.SqrLength() > 0;
    ZelvoGames::Internal::DataBank::DataProvider<JoystickInput>::SetValue(joystickAsset->Key(), input);
  }

  Node& Enemy(Vec3 position, int layer = kEnemyLayer) {
    Node& n = t.world().CreateNode("Enemy");
    n.SetLayer(layer);
    n.transform().SetPosition(position);
    n.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
    n.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    return n;
  }

  // Steps until the player's spinning flag equals `spinning`, at most `limit` frames; the frames
  // taken, or -1.
  int FramesUntilSpinning(bool spinning, int limit) {
    for (int i = 1; i <= limit; ++i) {
      t.Step(kFrame);
      if (player->isSpinning == spinning) return i;
    }
    return -1;
  }

  void Seconds(double seconds) { t.Frames(FramesIn(seconds), kFrame); }

  Node& playerNode() { return player->node(); }

  std::unique_ptr<JoystickData> joystickAsset = std::make_unique<JoystickData>("PlayerTestJoystick");
  PlayerController* player = nullptr;
  Weapon* weapon = nullptr;
  engine::TrailRenderer* trail = nullptr;
  engine::Animator* animator = nullptr;
  engine::NavMeshAgent* agent = nullptr;
  Whirlwind* whirlwind = nullptr;
};

}  // namespace player_test
