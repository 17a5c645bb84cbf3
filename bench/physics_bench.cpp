// The physics world under the game's load: 300 kinematic enemies walking (capsules on layer 8)
// beside 300 fallen 11-body ragdolls that have gone to sleep by themselves, stepped at 50 Hz; and the
// player's enemy check, a 10 m sphere overlap on layer 8, in the middle of them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HumanoidRagdoll.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr int kEnemies = 300;
constexpr int kRagdolls = 300;
constexpr float kStep = 0.02f;
constexpr float kSpeed = 6.0f;  // metres per second, as the enemies walk

struct Arena {
  std::unique_ptr<engine::Engine> engine;
  std::vector<engine::Node*> enemies;
  std::vector<engine::Node*> ragdolls;
  std::vector<float> angles;
  engine::PhysicsWorld* physics = nullptr;

  Arena() {
    engine::EngineSettings settings;
    settings.deterministic = true;
    settings.frameTime = kStep;
    engine = std::make_unique<engine::Engine>(settings);
    engine->scenes().AddScene("arena", [this](engine::World& world) { Build(world); });
    engine->Start(0);
    physics = engine::PhysicsWorld::Find(engine->world());
    // Let the ragdolls fall and settle by themselves (30 simulated seconds at most); the enemies
    // stand still. Every one is asleep within about 8 s.
    int steps = 0;
    for (; steps < 1500 && physics->activeBodyCount() > 0; ++steps) engine->Step();
    std::size_t moving = 0;
    for (engine::Node* root : ragdolls)
      for (const auto& body : root->GetComponent<engine::Ragdoll>()->bodies())
        if (!body->IsSleeping()) {
          ++moving;
          break;
        }
    std::fprintf(
        stderr,
        "arena: %zu bodies, %zu colliders, %zu joints; after %.1f s of settling %zu ragdolls still moving, "
        "%zu touching pairs\n",
        physics->bodyCount(), physics->colliderCount(), physics->jointCount(),
        static_cast<double>(steps) * kStep, moving, physics->touchingPairCount());
  }

  void Build(engine::World& world) {
    engine::Node& ground = world.CreateNode("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().SetSize({400, 1, 400});

    // The fallen: a 15 × 20 grid, 6 m apart (a fallen body reaches 1.8 m from where it stood),
    // on the west side.
    auto ragdoll = engine::BuildHumanoidRagdoll({.layer = 10});
    for (int i = 0; i < kRagdolls; ++i) {
      engine::Vec3 at{-100.0f + 6.0f * static_cast<float>(i % 15), 0,
                      -60.0f + 6.0f * static_cast<float>(i / 15)};
      ragdolls.push_back(
          &world.Instantiate(*ragdoll, at, engine::Quat::Euler({0, 37.0f * static_cast<float>(i), 0})));
    }

    // The living: walking round rings of 10 to 40 m on the east side.
    for (int i = 0; i < kEnemies; ++i) {
      engine::Node& enemy = world.CreateNode("Enemy");
      enemy.SetLayer(8);
      enemy.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
      auto& capsule = enemy.AddComponent<engine::CapsuleCollider>();
      capsule.SetCenter({0, 0.9f, 0});
      capsule.SetHeight(1.8f);
      capsule.SetRadius(0.4f);
      enemies.push_back(&enemy);
      angles.push_back(0.0837f * static_cast<float>(i));
    }
    PlaceEnemies(0);
  }

  static float RingOf(int i) { return 10.0f + static_cast<float>(i % 30); }

  void PlaceEnemies(float seconds) {
    for (int i = 0; i < kEnemies; ++i) {
      const float r = RingOf(i);
      const float a = angles[i] + kSpeed / r * seconds;
      enemies[i]->transform().SetPosition({60.0f + r * std::cos(a), 0, r * std::sin(a)});
    }
  }
};

Arena& TheArena() {
  static Arena arena;
  return arena;
}

// One physics step of the world: taking in the 300 moved enemies, the simulation, writing back
// and the contact pass. The enemies are moved (as their Update would) outside the timing.
void BM_PhysicsStep(benchmark::State& state) {
  Arena& arena = TheArena();
  float t = 0;
  for (auto _ : state) {
    state.PauseTiming();
    t += kStep;
    arena.PlaceEnemies(t);
    state.ResumeTiming();
    arena.physics->Step(kStep);
  }
  state.counters["active"] = static_cast<double>(arena.physics->activeBodyCount());
  state.counters["bodies"] = static_cast<double>(arena.physics->bodyCount());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMillisecond);

// A whole engine frame of 20 ms (one physics step), enemies moved inside the timing: what the
// step costs once the engine's own passes over 4,000 components are counted in.
void BM_EngineFrameWithOneStep(benchmark::State& state) {
  Arena& arena = TheArena();
  float t = 100;
  for (auto _ : state) {
    t += kStep;
    arena.PlaceEnemies(t);
    arena.engine->Step();
  }
  state.counters["active"] = static_cast<double>(arena.physics->activeBodyCount());
}
BENCHMARK(BM_EngineFrameWithOneStep)->Unit(benchmark::kMillisecond);

// The player's enemy check among them: a 10 m sphere on layer 8 only, centred inside the rings.
void BM_OverlapSphereEnemyCheck(benchmark::State& state) {
  TheArena();
  std::size_t found = 0;
  for (auto _ : state) {
    auto colliders =
        engine::Physics::OverlapSphere({60, 0, 20}, 10.0f, 1u << 8, engine::QueryTriggers::Ignore);
    found = colliders.size();
    benchmark::DoNotOptimize(colliders.data());
  }
  state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_OverlapSphereEnemyCheck)->Unit(benchmark::kMicrosecond);

// The same sphere among the sleeping ragdolls, on every layer: many candidates, all rejected or
// accepted by the narrow phase.
void BM_OverlapSphereAmongRagdolls(benchmark::State& state) {
  TheArena();
  std::size_t found = 0;
  for (auto _ : state) {
    auto colliders = engine::Physics::OverlapSphere({-70, 0, 0}, 10.0f);
    found = colliders.size();
    benchmark::DoNotOptimize(colliders.data());
  }
  state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_OverlapSphereAmongRagdolls)->Unit(benchmark::kMicrosecond);

// 100 killed enemies blown away at once, as a big wave dies under the weapon: a block of them 2.5 m
// apart (scales 1, 1.5 and 2.5; a third whole, a third cut at the waist, a third with head and arms
// cut off), each body given the game's blow from a player in the middle. Timed: the steps of the
// first 2 s after the blow, while they fly, tumble over each other and land. Every 100 steps the
// field is built anew outside the timing. Runs last: it replaces the arena's scene.
struct BlowAwayField {
  std::unique_ptr<engine::Engine> engine;
  engine::PhysicsWorld* physics = nullptr;
  int built = 0;

  void Build() {
    engine.reset();
    engine::EngineSettings settings;
    settings.deterministic = true;
    settings.frameTime = kStep;
    engine = std::make_unique<engine::Engine>(settings);
    engine->scenes().AddScene("blown", [](engine::World& world) {
      engine::Node& ground = world.CreateNode("Ground");
      ground.transform().SetPosition({0, -0.5f, 0});
      ground.AddComponent<engine::BoxCollider>().SetSize({1000, 1, 1000});
      for (int i = 0; i < 100; ++i) {
        auto tree = engine::BuildHumanoidRagdoll({.simulated = false, .layer = 11});
        const float scale = i % 3 == 0 ? 1.0f : i % 3 == 1 ? 1.5f : 2.5f;
        tree->transform().SetPosition(
            {2.5f * static_cast<float>(i % 10 - 5), 0, 2.5f * static_cast<float>(i / 10 - 5)});
        tree->transform().SetRotation(engine::Quat::Euler({0, 37.0f * static_cast<float>(i), 0}));
        tree->transform().SetLocalScale({scale, scale, scale});
        world.Adopt(std::move(tree));
      }
    });
    engine->Start(0);
    physics = engine::PhysicsWorld::Find(engine->world());
    int i = 0;
    for (const auto& root : engine->world().roots()) {
      auto* ragdoll = root->GetComponent<engine::Ragdoll>();
      if (!ragdoll) continue;
      const int cut = (i++ / 3) % 3;
      for (auto* joint : root->GetComponentsInChildren<engine::CharacterJoint>()) {
        const std::string& limb = joint->node().name();
        if ((cut == 1 && limb == engine::humanoid::kSpine) ||
            (cut == 2 && (limb == engine::humanoid::kHead || limb == engine::humanoid::kLeftUpperArm ||
                          limb == engine::humanoid::kRightUpperArm)))
          joint->SetEnabled(false);
      }
      ragdoll->SetSimulated(true);
      engine::Vec3 d = root->transform().position() + engine::Vec3{0.3f, 0, 0.2f};
      d.y = 0;
      d = d.Normalized();
      for (const auto& body : ragdoll->bodies()) {
        body->AddForce({55 * d.x, 30, 55 * d.z}, engine::ForceMode::Impulse);
        body->AddTorque({50 * d.x, 0, 50 * d.z}, engine::ForceMode::Impulse);
      }
    }
    built = 0;
  }
};

void BM_StepWhileBlownAway(benchmark::State& state) {
  // Local: its engine must go before the physics layer's own statics do at exit.
  BlowAwayField field;
  field.Build();
  std::size_t active = 0;
  for (auto _ : state) {
    if (field.built == 100) {
      state.PauseTiming();
      field.Build();
      state.ResumeTiming();
    }
    field.physics->Step(kStep);
    ++field.built;
    active = field.physics->activeBodyCount();
  }
  state.counters["active"] = static_cast<double>(active);
  state.counters["bodies"] = static_cast<double>(field.physics->bodyCount());
}
BENCHMARK(BM_StepWhileBlownAway)->Iterations(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
