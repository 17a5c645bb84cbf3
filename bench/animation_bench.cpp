// Character animation under the game's load: 200 humanoid skeletons (15 bones each), each with an
// Animator playing looping clips and cross-fading between an idle and a run state every second;
// and CPU skinning (SkinnedMeshRenderer::BakeMesh) of one 1,500-vertex body mesh on such a skeleton.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/Skeleton.h"
#include "engine/animation/SkinnedMeshRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"

namespace {

constexpr int kCharacters = 200;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMeshVertices = 1500;

struct BoneLayout {
  const char* name;
  int parent;  // index in kBones, -1 for the root's child
  engine::Vec3 local;
};

// Hips at 1 m; arms hang, legs stand. 15 bones.
const BoneLayout kBones[] = {
    {"Hips", -1, {0, 1.0f, 0}},
    {"Spine", 0, {0, 0.12f, 0}},
    {"Chest", 1, {0, 0.22f, 0}},
    {"Neck", 2, {0, 0.2f, 0}},
    {"Head", 3, {0, 0.1f, 0}},
    {"LeftUpperArm", 2, {-0.2f, 0.15f, 0}},
    {"LeftLowerArm", 5, {0, -0.28f, 0}},
    {"LeftHand", 6, {0, -0.26f, 0}},
    {"RightUpperArm", 2, {0.2f, 0.15f, 0}},
    {"RightLowerArm", 8, {0, -0.28f, 0}},
    {"RightHand", 9, {0, -0.26f, 0}},
    {"LeftUpperLeg", 0, {-0.1f, -0.05f, 0}},
    {"LeftLowerLeg", 11, {0, -0.44f, 0}},
    {"RightUpperLeg", 0, {0.1f, -0.05f, 0}},
    {"RightLowerLeg", 13, {0, -0.44f, 0}},
};
constexpr int kBoneCount = static_cast<int>(sizeof(kBones) / sizeof(kBones[0]));

// A looping clip swinging every bone about X by `amplitude` degrees (arms and legs in opposition),
// with 5 keys per bone, like a baked walk or breathing cycle.
engine::AnimationClip SwingClip(const std::string& name, float length, float amplitude) {
  engine::AnimationClip clip;
  clip.name = name;
  clip.length = length;
  clip.loop = true;
  for (int b = 0; b < kBoneCount; ++b) {
    engine::BoneCurve curve;
    curve.bone = kBones[b].name;
    const float side = (b % 2 == 0) ? 1.0f : -1.0f;
    for (int k = 0; k <= 4; ++k) {
      const float t = length * static_cast<float>(k) / 4.0f;
      const float angle = amplitude * side * std::sin(6.2831853f * static_cast<float>(k) / 4.0f);
      curve.rotations.push_back({t, engine::Quat::Euler({angle, 0.3f * angle, 0})});
    }
    clip.curves.push_back(std::move(curve));
  }
  return clip;
}

engine::AnimatorController Controller() {
  engine::AnimatorController c;
  c.parameters = {{"Speed", engine::AnimatorParameterType::Float, 0, false}};
  engine::AnimatorLayer base;
  base.name = "Base";
  base.states = {{"Idle", SwingClip("Idle", 2.0f, 5.0f), 1}, {"Run", SwingClip("Run", 0.7f, 40.0f), 1}};
  base.transitions = {
      {"Idle", "Run", {{"Speed", engine::AnimatorConditionMode::Greater, 0.5f}}, false, 1, 0.25f},
      {"Run", "Idle", {{"Speed", engine::AnimatorConditionMode::Less, 0.5f}}, false, 1, 0.25f}};
  c.layers.push_back(base);
  return c;
}

engine::Node& BuildSkeleton(engine::World& world, engine::Node& root) {
  std::vector<engine::Node*> bones;
  for (const BoneLayout& layout : kBones) {
    engine::Node& parent = layout.parent < 0 ? root : *bones[static_cast<std::size_t>(layout.parent)];
    engine::Node& bone = world.CreateNode(layout.name, &parent);
    bone.transform().SetLocalPosition(layout.local);
    bones.push_back(&bone);
  }
  return *bones.front();
}

// A body of 100 vertices around each bone (rings along it), each weighted to its bone and, near
// the bone's start, to the parent bone, as a skinned character mesh is.
std::shared_ptr<const engine::SkinnedMeshData> BodyMesh(engine::Node& root) {
  auto mesh = std::make_shared<engine::SkinnedMeshData>();
  const std::vector<engine::Handle<engine::Node>> order = engine::Skeleton::CollectBones(root);
  // Renderer bone list = CollectBones(hips): index of each bone in that order.
  auto indexOf = [&](const char* name) {
    for (std::size_t i = 0; i < order.size(); ++i)
      if (order[i]->name() == name) return static_cast<int>(i);
    return 0;
  };
  const int perBone = kMeshVertices / kBoneCount;
  for (int b = 0; b < kBoneCount; ++b) {
    const engine::Vec3 start = engine::Skeleton::FindBone(root, kBones[b].name)->transform().position();
    const int child = b + 1 < kBoneCount && kBones[b + 1].parent == b ? b + 1 : -1;
    // A bone ends at its child; a last bone (head, hands, shins) reaches on by half its parent's length.
    engine::Vec3 end;
    if (child >= 0) {
      end = engine::Skeleton::FindBone(root, kBones[child].name)->transform().position();
    } else {
      const engine::Vec3 parentStart =
          engine::Skeleton::FindBone(root, kBones[kBones[b].parent].name)->transform().position();
      end = start + (start - parentStart) * 0.5f;
    }
    const int self = indexOf(kBones[b].name);
    const int parent = kBones[b].parent >= 0 ? indexOf(kBones[kBones[b].parent].name) : self;
    for (int v = 0; v < perBone; ++v) {
      const float along = static_cast<float>(v / 10) / 9.0f;  // 10 rings of 10
      const float angle = 6.2831853f * static_cast<float>(v % 10) / 10.0f;
      const engine::Vec3 axisPoint = start + (end - start) * along;
      const engine::Vec3 out{std::cos(angle), 0, std::sin(angle)};
      mesh->vertices.push_back(axisPoint + out * 0.06f);
      mesh->normals.push_back(out);
      engine::BoneWeight w;
      w.bone0 = self;
      w.bone1 = parent;
      w.weight1 = along < 0.3f ? 0.5f * (0.3f - along) / 0.3f : 0.0f;
      w.weight0 = 1.0f - w.weight1;
      mesh->boneWeights.push_back(w);
    }
  }
  for (int v = 0; v + 11 < static_cast<int>(mesh->vertices.size()); ++v) {
    mesh->triangles.insert(mesh->triangles.end(), {v, v + 1, v + 10});
    mesh->triangles.insert(mesh->triangles.end(), {v + 1, v + 11, v + 10});
  }
  return mesh;
}

struct Crowd {
  std::unique_ptr<engine::Engine> engine;
  std::vector<engine::Animator*> animators;
  engine::SkinnedMeshRenderer* body = nullptr;
  int frame = 0;

  Crowd() {
    engine::EngineSettings settings;
    settings.deterministic = true;
    settings.frameTime = kFrame;
    engine = std::make_unique<engine::Engine>(settings);
    engine->scenes().AddScene("crowd", [this](engine::World& world) { Build(world); });
    engine->Start(0);
    for (int i = 0; i < 60; ++i) Frame();  // bind bones, start the first fades
    std::size_t fading = 0;
    for (const engine::Animator* a : animators) fading += a->IsInTransition(0) ? 1 : 0;
    engine::PosedMesh posed;
    body->BakeMesh(posed);
    std::fprintf(stderr,
                 "crowd: %zu animators, %d bones each; %zu cross-fading now; body mesh %zu vertices, posed "
                 "from (%.2f %.2f %.2f) to (%.2f %.2f %.2f)\n",
                 animators.size(), kBoneCount, fading, posed.vertices.size(), posed.boundsMin.x,
                 posed.boundsMin.y, posed.boundsMin.z, posed.boundsMax.x, posed.boundsMax.y,
                 posed.boundsMax.z);
  }

  void Build(engine::World& world) {
    const engine::AnimatorController controller = Controller();
    for (int i = 0; i < kCharacters; ++i) {
      engine::Node& root = world.CreateNode("Character" + std::to_string(i));
      root.transform().SetPosition({2.0f * static_cast<float>(i % 20), 0, 2.0f * static_cast<float>(i / 20)});
      engine::Node& hips = BuildSkeleton(world, root);
      auto& animator = root.AddComponent<engine::Animator>();
      animator.SetController(controller);
      animators.push_back(&animator);
      if (i == 0) {
        body = &root.AddComponent<engine::SkinnedMeshRenderer>();
        body->SetBones(engine::Skeleton::CollectBones(hips));
        body->SetSharedMesh(BodyMesh(hips));
      }
    }
  }

  // What the characters' own Update would do: each switches between idle and run once a second,
  // at its own phase, so about a quarter of them are cross-fading in any frame.
  void SetParameters() {
    static const int kSpeed = engine::Animator::StringToHash("Speed");
    for (std::size_t i = 0; i < animators.size(); ++i) {
      const bool running = ((frame + static_cast<int>(i) * 7) / 60) % 2 == 1;
      animators[i]->SetFloat(kSpeed, running ? 3.0f : 0.0f);
    }
    ++frame;
  }

  void Frame() {
    SetParameters();
    engine->Step();
  }
};

Crowd& TheCrowd() {
  static Crowd crowd;
  return crowd;
}

// The animators' work of one frame for all 200: parameters, state machines, fades, poses written
// to 3,000 bones (Animator::Evaluate, what each Animator's Update runs).
void BM_Animators200(benchmark::State& state) {
  Crowd& crowd = TheCrowd();
  std::size_t fading = 0;
  for (auto _ : state) {
    crowd.SetParameters();
    for (engine::Animator* a : crowd.animators) a->Evaluate(kFrame);
  }
  for (const engine::Animator* a : crowd.animators) fading += a->IsInTransition(0) ? 1 : 0;
  state.counters["characters"] = static_cast<double>(crowd.animators.size());
  state.counters["fadingAtEnd"] = static_cast<double>(fading);
}
BENCHMARK(BM_Animators200)->Unit(benchmark::kMicrosecond);

// A whole engine frame of the crowd: the same work through the engine's Update pass, plus the
// engine's own per-frame passes over the 3,200 nodes.
void BM_EngineFrameWithCrowd(benchmark::State& state) {
  Crowd& crowd = TheCrowd();
  for (auto _ : state) crowd.Frame();
}
BENCHMARK(BM_EngineFrameWithCrowd)->Unit(benchmark::kMicrosecond);

// CPU skinning of the 1,500-vertex body in the pose the animator left, in the renderer's space and
// in world space.
void BM_BakeMesh1500(benchmark::State& state) {
  Crowd& crowd = TheCrowd();
  const auto space = state.range(0) == 0 ? engine::SkinnedMeshRenderer::Space::Local
                                         : engine::SkinnedMeshRenderer::Space::World;
  engine::PosedMesh posed;
  for (auto _ : state) {
    crowd.body->BakeMesh(posed, space);
    benchmark::DoNotOptimize(posed.vertices.data());
  }
  state.counters["vertices"] = static_cast<double>(posed.vertices.size());
  state.SetLabel(state.range(0) == 0 ? "local" : "world");
}
BENCHMARK(BM_BakeMesh1500)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
