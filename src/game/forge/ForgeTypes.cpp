/*
 * Describes the folder's four components to the reflection registry, so that their fields and
 * methods can be reached by name. Each type is declared with its base and then registered under
 * its full name, with its properties and methods where it has some. ForgeBuyButton and Forge also
 * get a handle declaration.
 */
#include "game/forge/ForgeTypes.h"

#include "engine/reflection/Registration.h"
#include "game/enemies/EnemyTypes.h"
#include "game/forge/Coin.h"
#include "game/forge/Forge.h"
#include "game/forge/ForgeBuyButton.h"
#include "game/forge/ForgeShopZone.h"

void RegisterForgeTypes() {
  // Keep this ahead of the registrations: a guard can only hold back what comes after it.
  SPINFORGE_REGISTER_ONCE();
  RegisterEnemyTypes();  // the Forge's life bar
  using namespace engine::reflection;
  using rttr::registration;

  // The card comes before the Forge, whose three price buttons are handles to it.
  DeclareComponent<ForgeBuyButton, engine::Component>();
  // The strings are the names seen from outside C++. Renaming a member does not change them, and
  // changing a string breaks content that uses the old one.
  registration::class_<ForgeBuyButton>(FullNameOf<ForgeBuyButton>())
      .property("buyPanel", &ForgeBuyButton::buyPanel)(FieldKind(), Authored())
      .property("maxedPanel", &ForgeBuyButton::maxedPanel)(FieldKind(), Authored())
      .property("priceText", &ForgeBuyButton::priceText)(FieldKind(), Authored())
      .property("currentLevelText", &ForgeBuyButton::currentLevelText)(FieldKind(), Authored())
      .property("buyButtons", &ForgeBuyButton::buyButtons)(FieldKind(), Authored())
      .method("UpdateValue", &ForgeBuyButton::UpdateValue)
      .method("MaxLevelReached", &ForgeBuyButton::MaxLevelReached);
  DeclareHandle<ForgeBuyButton>();

  // The class derives from engine::Component by way of Singleton<Forge>; the registry is told of
  // the component base only.
  DeclareComponent<Forge, engine::Component>();
  // The current prices, currentLife and isInWavePhase carry no Authored mark because the Forge
  // works them out at run time. OnPlayerEnteredShop and OnPlayerLeftShop are not listed, since
  // ForgeShopZone calls them directly.
  registration::class_<Forge>(FullNameOf<Forge>())
      .property("baseDamagePrice", &Forge::baseDamagePrice)(FieldKind(), Authored(), Help("coins, 1 or more"))
      .property("maxDamageLevel", &Forge::maxDamageLevel)(FieldKind(), Authored())
      .property("damagePriceButton", &Forge::damagePriceButton)(FieldKind(), Authored())
      .property("baseSizePrice", &Forge::baseSizePrice)(FieldKind(), Authored(), Help("coins, 1 or more"))
      .property("maxSizeLevel", &Forge::maxSizeLevel)(FieldKind(), Authored())
      .property("sizePriceButton", &Forge::sizePriceButton)(FieldKind(), Authored())
      .property("baseSpinSpeedPrice", &Forge::baseSpinSpeedPrice)(FieldKind(), Authored(),
                                                                  Help("coins, 1 or more"))
      .property("maxSpinSpeedLevel", &Forge::maxSpinSpeedLevel)(FieldKind(), Authored())
      .property("spinSpeedPriceButton", &Forge::spinSpeedPriceButton)(FieldKind(), Authored())
      .property("currentDamagePrice", &Forge::currentDamagePrice)(FieldKind())
      .property("currentSizePrice", &Forge::currentSizePrice)(FieldKind())
      .property("currentSpinSpeedPrice", &Forge::currentSpinSpeedPrice)(FieldKind())
      .property("panelInAnimation", &Forge::panelInAnimation)(FieldKind(), Authored())
      .property("forgeSurroundParticles", &Forge::forgeSurroundParticles)(FieldKind(), Authored())
      .property("totalLife", &Forge::totalLife)(FieldKind(), Authored())
      .property("lifebar", &Forge::lifebar)(FieldKind(), Authored())
      .property("playerDetectionCollider", &Forge::playerDetectionCollider)(FieldKind(), Authored())
      .property("enemyDetectionCollider", &Forge::enemyDetectionCollider)(FieldKind(), Authored())
      .property("currentLife", &Forge::currentLife)(FieldKind())
      .property("isInWavePhase", &Forge::isInWavePhase)(FieldKind())
      .method("BuyDamageLevel", &Forge::BuyDamageLevel)
      .method("BuySizeLevel", &Forge::BuySizeLevel)
      .method("BuySpinSpeedLevel", &Forge::BuySpinSpeedLevel)
      .method("CloseForge", &Forge::CloseForge)
      .method("OnWaveStarting", &Forge::OnWaveStarting)
      .method("OnIdlePhaseStarting", &Forge::OnIdlePhaseStarting)
      .method("Hit", &Forge::Hit);
  DeclareHandle<Forge>();

  DeclareComponent<ForgeShopZone, engine::Component>();
  // It has no properties to list: its layer is a constant and its list of colliders is run-time
  // state.
  registration::class_<ForgeShopZone>(FullNameOf<ForgeShopZone>());

  DeclareComponent<Coin, engine::Component>();
  // m_collected is not registered, being run-time state that the coin sets itself.
  registration::class_<Coin>(FullNameOf<Coin>())
      .property("moneyAmount", &Coin::moneyAmount)(FieldKind(), Authored())
      .property("coinsInLevel", &Coin::coinsInLevel)(FieldKind(), Authored());
}
