#pragma once
// TestEnemyGroup: for trying enemies placed by hand in a scene. When it starts, every Enemy below
// its node that is active is initialised as NORMAL where it stands.
//
// Threading: main thread only.

#include "engine/core/Component.h"

class TestEnemyGroup : public engine::Component {
  SPINFORGE_COMPONENT(TestEnemyGroup)

 public:
  void Start() override;
};
