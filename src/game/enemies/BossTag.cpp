/*
 * Keeps a text tag at a world-space offset from an owner node; one flag, switched together with
 * the text by Appear and Hide, decides whether PostUpdate moves it.
 */
#include "game/enemies/BossTag.h"

#include "engine/core/Transform.h"

void BossTag::Init(engine::Node* owner, engine::Vec3 newOffset) {
  ownerTransform = owner;
  offset = newOffset;
  Appear();
}

void BossTag::Appear() {
  isFollowing = true;
  SetTextShown(true);
}

void BossTag::Hide() {
  isFollowing = false;
  SetTextShown(false);
}

void BossTag::SetTextShown(bool shown) {
  if (engine::Text* t = text.Get()) t->node().SetActive(shown);
}

// Starts hidden whatever active state the text's node was authored with.
void BossTag::OnCreate() {
  Hide();
}

void BossTag::PostUpdate() {
  if (!isFollowing) return;
  const engine::Node* owner = ownerTransform.Get();
  if (!owner) {
    // Gone since Init: nothing left to mark. Never given one: nothing to place.
    if (ownerTransform.WasSet()) Hide();
    return;
  }
  transform().SetPosition(owner->transform().position() + offset);
}
