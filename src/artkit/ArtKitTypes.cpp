/*
 * Describes the art kit's components, painted sprite and clothing material to the rttr-based
 * reflection layer. One function does it all: it registers the engine modules these types build
 * on, opens the module scope, then takes each class through the same steps, a declaration with its
 * bases, a class_ entry with its properties, and a handle declaration. A new authored field needs
 * a property line here as well as its member.
 */
#include "artkit/ArtKitTypes.h"

#include "artkit/ArtEffect.h"
#include "artkit/ArtModel.h"
#include "artkit/ClothingMaterial.h"
#include "artkit/PaintedSprite.h"
#include "artkit/PlayAlong.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflection/Registration.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/RenderingTypes.h"
#include "engine/ui/UiTypes.h"

namespace artkit {

void RegisterArtKitTypes() {
  // Has to stay the first statement, so that a repeated call leaves before it registers anything
  // again.
  SPINFORGE_REGISTER_ONCE();
  // These run before the declarations below, which name engine types as bases and field types,
  // such as Sprite, Material and the particle system of PlayAlong.
  engine::RegisterRenderingTypes();
  engine::RegisterPhysicsTypes();  // models carry colliders and ragdolls
  engine::RegisterUiTypes();
  using namespace engine::reflection;
  using rttr::registration;
  // A named local lives until the function returns, so the scope covers every declaration below;
  // an unnamed temporary would end on this line.
  ModuleScope module("Engine.ArtKit");

  DeclareComponent<ArtModel, engine::Component>();
  // The quoted names are the keys content uses, so changing a string breaks authored scenes even
  // if the member keeps its name. The range of difficulty matches the clamp in ArtModel::Build,
  // and the model list in the help text is a hand-kept copy of kModels. built is read-only and not
  // marked authored, since it is computed from the node tree.
  registration::class_<ArtModel>(FullNameOf<ArtModel>())
      .property("model", &ArtModel::model)(FieldKind(), Authored(),
                                           Help("Humanoid, Brute, Runner, Boss, Forge, Hammer, Ground, Tree, "
                                                "Rock, Coin, Whirlwind, Confetti, Blood"))
      .property("variant", &ArtModel::variant)(FieldKind(), Authored(), Help("seed of trees and rocks, >= 0"))
      .property("difficulty", &ArtModel::difficulty)(FieldKind(), Authored(), Range(-1, 3),
                                                     Help("enemy difficulty 0..3; -1 the player"))
      .property("ragdoll", &ArtModel::ragdoll)(FieldKind(), Authored())
      .property("ragdollSwitchedOff", &ArtModel::ragdollSwitchedOff)(
          FieldKind(), Authored(), Help("ragdoll: colliders off, bodies kinematic, until switched on"))
      .property("withHammer", &ArtModel::withHammer)(FieldKind(), Authored())
      .property("attachToBone", &ArtModel::attachToBone)(FieldKind(), Authored(),
                                                         Help("bone name, e.g. WeaponSocket"))
      .property("solid", &ArtModel::solid)(FieldKind(), Authored(),
                                           Help("trees and rocks: a static collider of their own shape"))
      .property_readonly("built", &ArtModel::built)(PropertyKind())
      .method("Build", &ArtModel::Build);
  DeclareHandle<ArtModel>();

  DeclareComponent<ArtEffect, engine::Component>();
  registration::class_<ArtEffect>(FullNameOf<ArtEffect>())
      .property("effect", &ArtEffect::effect)(
          FieldKind(), Authored(),
          Help("Whirlwind, WhiteField, Confetti, Blood, ForgeSparks, UpgradeBurst, HitFlash"))
      .property("colorIndex", &ArtEffect::colorIndex)(FieldKind(), Authored(), Help("Confetti: which colour"))
      .property("pooledOneShot", &ArtEffect::pooledOneShot)(
          FieldKind(), Authored(), Help("plays on each activation, deactivates its node when done"));
  DeclareHandle<ArtEffect>();

  DeclareComponent<PlayAlong, engine::Component>();
  registration::class_<PlayAlong>(FullNameOf<PlayAlong>())
      .property("leader", &PlayAlong::leader)(FieldKind(), Authored(), Help("the particle system to follow"));
  DeclareHandle<PlayAlong>();

  // The strings are the names a shape is written by, independent of the enum's numeric values.
  registration::enumeration<PaintedShape>("Engine.ArtKit.PaintedShape")(
      rttr::value("Circle", PaintedShape::Circle), rttr::value("SoftCircle", PaintedShape::SoftCircle),
      rttr::value("Ring", PaintedShape::Ring), rttr::value("Panel", PaintedShape::Panel),
      rttr::value("Arrow", PaintedShape::Arrow), rttr::value("Chevron", PaintedShape::Chevron),
      rttr::value("Coin", PaintedShape::Coin), rttr::value("Heart", PaintedShape::Heart),
      rttr::value("Shield", PaintedShape::Shield), rttr::value("VibrationOn", PaintedShape::VibrationOn),
      rttr::value("VibrationOff", PaintedShape::VibrationOff));
  // The full name is spelled out here and again in class_ below, and the two have to agree; the
  // components take theirs from FullNameOf instead.
  Declare<PaintedSprite, engine::Sprite, engine::Asset, engine::Object>("Engine.ArtKit.PaintedSprite");
  registration::class_<PaintedSprite>("Engine.ArtKit.PaintedSprite")
      .property("shape", &PaintedSprite::shape)(FieldKind(), Authored())
      .property("size", &PaintedSprite::size)(FieldKind(), Authored(), Help("canvas units: side or diameter"))
      .property("thickness", &PaintedSprite::thickness)(FieldKind(), Authored(),
                                                        Help("canvas units: ring, chevron, panel outline"))
      .property("cornerRadius", &PaintedSprite::cornerRadius)(FieldKind(), Authored(),
                                                              Help("canvas units, panels"));
  DeclareHandle<PaintedSprite>();

  Declare<ClothingMaterial, engine::Material, engine::Asset, engine::Object>(
      "Engine.ArtKit.ClothingMaterial");
  // The range starts at 0, unlike ArtModel's -1, because ArtModel asks for a difficulty material
  // only from 0 up.
  registration::class_<ClothingMaterial>("Engine.ArtKit.ClothingMaterial")
      .property("difficulty", &ClothingMaterial::difficulty)(FieldKind(), Authored(), Range(0, 3),
                                                             Help("NORMAL 0, MEDIUM 1, HARD 2, BOSS 3"));
  DeclareHandle<ClothingMaterial>();
}

}  // namespace artkit
