/*
 * Builds a named model as a subtree and hangs it under the component's node. OnCreate calls Build,
 * which checks the authored values, assembles a detached art node (characters through
 * BuildCharacter) and attaches it as the last step; after that AttachToBone may move the whole
 * node onto a bone of a character above. The accessors keep no pointers: each finds the art node
 * by name and searches from there, so they give null or an empty list until Build has finished.
 */
#include "artkit/ArtModel.h"

#include "engine/physics/Collider.h"

#include <algorithm>

#include "artkit/Character.h"
#include "artkit/CharacterClips.h"
#include "artkit/Effects.h"
#include "artkit/MaterialLibrary.h"
#include "artkit/PlayAlong.h"
#include "artkit/Props.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Skeleton.h"
#include "engine/animation/SkinnedMeshRenderer.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/ParticleSystem.h"

namespace artkit {
namespace {

using engine::Node;

// Build rejects a name that is not in this list, and its if chain has to handle each one that is:
// a name added only here would yield an empty art node and still return true.
const std::vector<std::string_view> kModels{"Humanoid",  "Brute",    "Runner", "Boss", "Forge",
                                            "Hammer",    "Ground",   "Tree",   "Rock", "Coin",
                                            "Whirlwind", "Confetti", "Blood"};

// Any other name falls back to Humanoid, so Build checks IsCharacter before it gets here.
CharacterKind KindOf(std::string_view model) {
  if (model == "Brute") return CharacterKind::Brute;
  if (model == "Runner") return CharacterKind::Runner;
  if (model == "Boss") return CharacterKind::Boss;
  return CharacterKind::Humanoid;
}

// The skinned renderer becomes a material-carrying renderer during this project; until it has
// SetSharedMaterial the body simply draws with the default look.
template <class R>
void SetMaterial(R& renderer, engine::Material* material) {
  // Both the test and the call depend on R, so a renderer type without this method compiles to
  // nothing here instead of an error.
  if constexpr (requires { renderer.SetSharedMaterial(material); }) renderer.SetSharedMaterial(material);
}

Node& Child(Node& parent, std::string name) {
  return parent.AddChild(std::make_unique<Node>(std::move(name)));
}

void AddMesh(Node& node, std::shared_ptr<const engine::Mesh> mesh, ArtMaterial material, bool solid = false) {
  // Reads the mesh before the std::move below empties the pointer, so the collider has to come
  // first.
  if (solid) node.AddComponent<engine::MeshCollider>().SetMesh(mesh->vertices, mesh->triangles);
  auto& r = node.AddComponent<engine::MeshRenderer>();
  r.SetMesh(std::move(mesh));
  r.SetSharedMaterial(MaterialLibrary::Get(material));
}

std::string ValidNames() {
  std::string out;
  for (std::string_view n : kModels) out += (out.empty() ? "" : ", ") + std::string(n);
  return out;
}

}  // namespace

const std::vector<std::string_view>& ArtModel::ModelNames() {
  return kModels;
}

bool ArtModel::IsCharacter(std::string_view name) {
  return name == "Humanoid" || name == "Brute" || name == "Runner" || name == "Boss";
}

Node* ArtModel::ArtNode() const {
  return attached() ? node().Find(kArtNodeName) : nullptr;
}

bool ArtModel::built() const {
  return ArtNode() != nullptr;
}

void ArtModel::OnCreate() {
  Build();
  if (!attachToBone.empty()) AttachToBone();
}

// Can be called again: an existing art node returns true at once, which AttachToBone relies on.
// False means the component is not attached or the name is unknown; other bad values are corrected
// with a warning, so difficulty 7 becomes 3 and variant -5 becomes 0.
bool ArtModel::Build() {
  if (!attached()) return false;
  if (built()) return true;
  if (std::find(kModels.begin(), kModels.end(), model) == kModels.end()) {
    engine::Log::Warning("ArtModel on '{}': unknown model '{}'; set 'model' to one of: {}", node().name(),
                         model, ValidNames());
    return false;
  }
  if (difficulty < -1 || difficulty > 3) {
    engine::Log::Warning(
        "ArtModel on '{}': difficulty {} is out of range; use 0..3 (NORMAL..BOSS) or -1 for the player. "
        "Using {}",
        node().name(), difficulty, std::clamp(difficulty, -1, 3));
    difficulty = std::clamp(difficulty, -1, 3);
  }
  if (variant < 0) {
    engine::Log::Warning("ArtModel on '{}': variant {} is negative; use a seed of 0 or more. Using 0",
                         node().name(), variant);
    variant = 0;
  }
  auto art = std::make_unique<Node>(std::string(kArtNodeName));
  art->SetLayer(node().layer());
  // Negative variants are already 0 here; a cast of -1 would give the seed 4294967295.
  const auto seed = static_cast<std::uint32_t>(variant);
  if (IsCharacter(model)) {
    BuildCharacter(*art);
  } else if (model == "Forge") {
    AddMesh(*art, Props::Forge(), ArtMaterial::VertexColor);
  } else if (model == "Hammer") {
    AddMesh(*art, Props::Hammer(), ArtMaterial::VertexColor);
  } else if (model == "Ground") {
    AddMesh(*art, Props::Ground(), ArtMaterial::VertexColor);
  } else if (model == "Tree") {
    AddMesh(*art, Props::Tree(seed), ArtMaterial::VertexColor, solid);
  } else if (model == "Rock") {
    AddMesh(*art, Props::Rock(seed), ArtMaterial::VertexColor, solid);
  } else if (model == "Coin") {
    AddMesh(*art, Props::Coin(), ArtMaterial::Coin);
  } else if (model == "Whirlwind") {
    // The game starts and stops the whirl's one system; the swirl mesh and the ground field
    // follow it.
    Node& swirl = Child(*art, "Swirl");
    AddMesh(swirl, Props::Whirlwind(), ArtMaterial::Whirlwind);
    auto& whirl = Child(*art, "WhirlwindParticles").AddComponent<engine::ParticleSystem>();
    Effects::Whirlwind(whirl);
    swirl.AddComponent<PlayAlong>().leader = &whirl;
    Node& field = Child(*art, "WhiteField");
    Effects::WhiteField(field.AddComponent<engine::ParticleSystem>());
    field.AddComponent<PlayAlong>().leader = &whirl;
  } else if (model == "Confetti") {
    // One system per colour: the index is both the colour and the suffix of the child's name,
    // Confetti0, Confetti1 and so on.
    for (int i = 0; i < Effects::kConfettiColorCount; ++i)
      Effects::Confetti(Child(*art, "Confetti" + std::to_string(i)).AddComponent<engine::ParticleSystem>(),
                        i);
  } else if (model == "Blood") {
    Effects::Blood(art->AddComponent<engine::ParticleSystem>());
  }
  if (ragdoll && ragdollSwitchedOff) {
    // Before the tree joins the world: switched off now, the parts are never registered.
    for (auto* collider : art->GetComponentsInChildren<engine::Collider>(true)) collider->SetEnabled(false);
    for (auto* body : art->GetComponentsInChildren<engine::Rigidbody>(true)) {
      body->SetIsKinematic(true);
      body->SetUseGravity(false);
    }
  }
  // Joining last means the world sees a finished tree, and built() stays false until this line.
  node().AddChild(std::move(art));
  return true;
}

void ArtModel::BuildCharacter(Node& art) {
  const CharacterKind kind = KindOf(model);
  Node& rig = art.AddChild(Character::BuildSkeleton(kind, ragdoll));
  // Skinning refers to bones by their position in this list, so it follows the order of BoneNames
  // and is shared by all parts. front() below needs the list to be non-empty.
  std::vector<engine::Handle<Node>> boneList;
  for (std::string_view name : Character::BoneNames())
    boneList.emplace_back(engine::Skeleton::FindBone(rig, name));

  // A Humanoid with difficulty 2 gets Difficulty(2) on its Body part; with -1, or as a Runner,
  // each part keeps its own material.
  const bool enemyClothing = kind == CharacterKind::Humanoid && difficulty >= 0;
  for (const Character::Part& part : Character::PartsOf(kind)) {
    Node& holder = Child(art, std::string(part.name));
    auto& renderer = holder.AddComponent<engine::SkinnedMeshRenderer>();
    renderer.SetBones(boneList);
    renderer.SetRootBone(boneList.front());
    renderer.SetSharedMesh(part.mesh);
    const bool body = part.name == "Body";
    SetMaterial(renderer, body && enemyClothing ? MaterialLibrary::Difficulty(difficulty)
                                                : MaterialLibrary::Get(part.material));
  }
  if (withHammer) {
    if (Node* socket = engine::Skeleton::FindBone(rig, bones::kWeaponSocket))
      AddMesh(Child(*socket, "Hammer"), Props::Hammer(), ArtMaterial::VertexColor);
  }

  auto* animator = node().GetComponent<engine::Animator>();
  if (!animator) animator = &node().AddComponent<engine::Animator>();
  // Only a Humanoid with negative difficulty gets the player's controller; a Brute at the default
  // -1 still gets its enemy one.
  const bool player = kind == CharacterKind::Humanoid && difficulty < 0;
  animator->SetController(player ? CharacterClips::PlayerController()
                                 : CharacterClips::EnemyController(kind));
}

// Walks up from the parent, passing over models that are not characters, such as a Forge. The
// first character found decides: if it lacks the bone, the search stops with the warning and does
// not try characters further up. The node then stays where it was authored.
void ArtModel::AttachToBone() {
  for (Node* n = node().parent(); n; n = n->parent()) {
    ArtModel* owner = n->GetComponent<ArtModel>();
    if (!owner || !IsCharacter(owner->model)) continue;
    // The character's own creation may come later in this batch; its bones are needed now.
    owner->Build();
    if (Node* bone = owner->Bone(attachToBone)) {
      node().SetParent(bone, false);
      attachToBone.clear();  // done: a copy of the attached tree must not move again
      return;
    }
    break;
  }
  engine::Log::Warning(
      "ArtModel on '{}': no bone '{}' in a character model above it; place it under a node with "
      "a character ArtModel (Humanoid, Brute, Runner, Boss) and name one of its bones, e.g. "
      "WeaponSocket",
      node().name(), attachToBone);
}

Node* ArtModel::Bone(std::string_view name) const {
  Node* art = ArtNode();
  return art ? engine::Skeleton::FindBone(*art, name) : nullptr;
}

// Relies on BuildCharacter naming each holder after its part; renaming the Body part makes this
// return null and also turns off the difficulty clothing.
engine::SkinnedMeshRenderer* ArtModel::BodyRenderer() const {
  Node* art = ArtNode();
  Node* body = art ? art->Find("Body") : nullptr;
  return body ? body->GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
}

std::vector<engine::SkinnedMeshRenderer*> ArtModel::Renderers() const {
  Node* art = ArtNode();
  return art ? art->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)
             : std::vector<engine::SkinnedMeshRenderer*>{};
}

std::vector<engine::Rigidbody*> ArtModel::RagdollBodies() const {
  Node* art = ArtNode();
  return art ? art->GetComponentsInChildren<engine::Rigidbody>(true) : std::vector<engine::Rigidbody*>{};
}

}  // namespace artkit
