#include "artkit/ArtKitTypes.h"

#include "artkit/ArtModel.h"
#include "artkit/ArtShowcase.h"
#include "engine/reflection/Registration.h"
#include "engine/rendering/RenderingTypes.h"

namespace artkit {

void RegisterArtKitTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterRenderingTypes();
  using namespace engine::reflection;
  using rttr::registration;
  ModuleScope module("Engine.ArtKit");

  DeclareComponent<ArtModel, engine::Component>();
  registration::class_<ArtModel>(FullNameOf<ArtModel>())
      .property("model", &ArtModel::model)(
          FieldKind(), Authored(),
          Help("Humanoid, Brute, Runner, Boss, Forge, Hammer, Ground, Tree, Rock, Coin, Whirlwind, Confetti, Blood"))
      .property("variant", &ArtModel::variant)(FieldKind(), Authored(), Help("seed of trees and rocks, >= 0"))
      .property("difficulty", &ArtModel::difficulty)(FieldKind(), Authored(), Range(-1, 3),
                                                     Help("enemy difficulty 0..3; -1 the player"))
      .property("ragdoll", &ArtModel::ragdoll)(FieldKind(), Authored())
      .property("withHammer", &ArtModel::withHammer)(FieldKind(), Authored())
      .property("attachToBone", &ArtModel::attachToBone)(FieldKind(), Authored(), Help("bone name, e.g. WeaponSocket"))
      .property_readonly("built", &ArtModel::built)(PropertyKind())
      .method("Build", &ArtModel::Build);
  DeclareHandle<ArtModel>();

  DeclareComponent<ArtShowcase, engine::Component>();
  registration::class_<ArtShowcase>(FullNameOf<ArtShowcase>())
      .property("velocity", &ArtShowcase::velocity)(FieldKind(), Authored(),
                                                    Help("animator Velocity: player 0..1, enemies m/s"))
      .property("spinning", &ArtShowcase::spinning)(FieldKind(), Authored())
      .property("turnSpeed", &ArtShowcase::turnSpeed)(FieldKind(), Authored(), Help("degrees per second"))
      .property("marchTarget", &ArtShowcase::marchTarget)(FieldKind(), Authored())
      .property("marchSpeed", &ArtShowcase::marchSpeed)(FieldKind(), Authored(), Range(0, 50),
                                                        Help("metres per second"))
      .property("stopDistance", &ArtShowcase::stopDistance)(FieldKind(), Authored(), Help("metres"));
  DeclareHandle<ArtShowcase>();
}

}  // namespace artkit
