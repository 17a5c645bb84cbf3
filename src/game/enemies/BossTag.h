#pragma once
// BossTag: the scene's one tag floating over the boss (Singleton). A boss attaches it when it is
// initialised and hides it when it dies:
//
//   BossTag::Instance().Init(&bossNode, {0, 8, 0});   // shows it, offset metres above the boss
//   BossTag::Instance().Hide();
//
// While following, its node is placed at the owner's position plus offset every frame (in
// PostUpdate, after the boss moved). A boss destroyed while followed (removed alive, a scene
// tool) hides the tag: there is nothing left to mark, and the dead handle is never used. Appear
// and Hide switch the text's node, so the tag keeps running while hidden; it hides itself when
// created. Put it on the root of a WorldSpace canvas with the text below it.
//
// Units: metres, world space. Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/core/Vector.h"
#include "engine/ui/graphics/Text.h"
#include "utilities/Singleton.h"

class BossTag : public ZelvoGames::Internal::Utilities::Singleton<BossTag> {
  SPINFORGE_COMPONENT(BossTag)

  // Authored.
  engine::Handle<engine::Text> text;

  // Run time.
  engine::Handle<engine::Node> ownerTransform;  // the boss
  engine::Vec3 offset;                          // metres from the boss's position
  bool isFollowing = false;

  void Init(engine::Node* owner, engine::Vec3 newOffset);
  void Appear();
  void Hide();

  void OnCreate() override;
  void PostUpdate() override;

 private:
  void SetTextShown(bool shown);
};
