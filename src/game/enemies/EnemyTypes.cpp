#include "game/enemies/EnemyTypes.h"

#include "engine/reflection/Registration.h"
#include "game/enemies/AlertIcon.h"
#include "game/enemies/BossTag.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyDifficulty.h"
#include "game/enemies/EnemyType.h"
#include "game/enemies/Lifebar.h"

void RegisterEnemyTypes() {
  SPINFORGE_REGISTER_ONCE();
  using namespace engine::reflection;
  using rttr::registration;

  registration::enumeration<EnemyDifficulty>("EnemyDifficulty")(
      rttr::value("NORMAL", EnemyDifficulty::NORMAL), rttr::value("MEDIUM", EnemyDifficulty::MEDIUM),
      rttr::value("HARD", EnemyDifficulty::HARD), rttr::value("BOSS", EnemyDifficulty::BOSS));
  registration::enumeration<EnemyType>("EnemyType")(rttr::value("HUMANOID", EnemyType::HUMANOID),
                                                    rttr::value("MONSTER", EnemyType::MONSTER));

  DeclareComponent<Enemy, engine::Component>();
  registration::class_<Enemy>(FullNameOf<Enemy>())
      .property("enemyType", &Enemy::enemyType)(FieldKind(), Authored())
      .property("enemyDifficulty", &Enemy::enemyDifficulty)(FieldKind())
      .method("IsBoss", &Enemy::IsBoss);
  DeclareHandle<Enemy>();

  DeclareComponent<Lifebar, engine::Component>();
  registration::class_<Lifebar>(FullNameOf<Lifebar>())
      .property("slider", &Lifebar::slider)(FieldKind(), Authored())
      .property("fillImage", &Lifebar::fillImage)(FieldKind(), Authored())
      .property("shouldHide", &Lifebar::shouldHide)(FieldKind(), Authored())
      .property("ownerTransform", &Lifebar::ownerTransform)(FieldKind())
      .property("refLife", &Lifebar::refLife)(FieldKind())
      .property("yellowLife", &Lifebar::yellowLife)(FieldKind())
      .property("previousTargetedLife", &Lifebar::previousTargetedLife)(FieldKind())
      .property("upPosition", &Lifebar::upPosition)(FieldKind(), Help("metres above the owner"))
      .method("UpdateValue", &Lifebar::UpdateValue)
      .method("Appear", &Lifebar::Appear)
      .method("Hide", &Lifebar::Hide);
  DeclareHandle<Lifebar>();

  DeclareComponent<BossTag, engine::Component>();
  registration::class_<BossTag>(FullNameOf<BossTag>())
      .property("text", &BossTag::text)(FieldKind(), Authored())
      .property("ownerTransform", &BossTag::ownerTransform)(FieldKind())
      .property("offset", &BossTag::offset)(FieldKind(), Help("metres from the boss's position"))
      .property("isFollowing", &BossTag::isFollowing)(FieldKind())
      .method("Appear", &BossTag::Appear)
      .method("Hide", &BossTag::Hide);

  DeclareComponent<AlertIcon, engine::Component>();
  registration::class_<AlertIcon>(FullNameOf<AlertIcon>())
      .property("targetTransform", &AlertIcon::targetTransform)(FieldKind())
      .property("image", &AlertIcon::image)(FieldKind())
      .property("canvasRectTransform", &AlertIcon::canvasRectTransform)(FieldKind())
      .property("ownRectTransform", &AlertIcon::ownRectTransform)(FieldKind())
      .property("uiOffset", &AlertIcon::uiOffset)(FieldKind(), Help("half the canvas size, canvas units"));
}
