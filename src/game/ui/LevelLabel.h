#pragma once
// LevelLabel: the level the player is on, as the idle-phase HUD shows it: "LEVEL 3" while
// CurrentLevel holds 2 (levels are stored from 0 and shown from 1). It shows the stored level as
// soon as it starts and follows every change (a won level advances it).
//
// The wave panel's level texts belong to UIManager and change only when a fight starts; this
// label is for the rest of the time. A text is written only when the shown level changes.
// Bad data: no text set logs once and shows nothing; a key with no value leaves the authored text.
// Threading: main thread only.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

namespace engine {
class Text;
}

class LevelLabel : public engine::Component {
  SPINFORGE_COMPONENT(LevelLabel)

 public:
  // Authored.
  engine::Handle<engine::Text> text;
  std::string prefix = "LEVEL ";  // written before the level number

  void Start() override;
  void OnDestroyed() override;

  // Shows level (stored, from 0) as level + 1; a level at the int range's end does not wrap.
  void Show(int level);

 private:
  engine::NotCopied<engine::Subscription> m_level;
};
