#pragma once
// Vector2ScriptableData: a data asset holding a vector2 (written "kind": "vector2" in data-asset files). Its
// starting value defaults to (0, 0). See ScriptableData for how it reaches the bank.

#include <string>

#include "databank/ScriptableData.h"
#include "engine/core/Vector.h"

namespace ZelvoGames::Internal::DataBank {

class Vector2ScriptableData : public ScriptableData<engine::Vec2> {
 public:
  explicit Vector2ScriptableData(std::string name, engine::Vec2 editorValue = engine::Vec2());
  ~Vector2ScriptableData() override;
};

}  // namespace ZelvoGames::Internal::DataBank
