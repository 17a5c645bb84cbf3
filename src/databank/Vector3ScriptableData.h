#pragma once
// Vector3ScriptableData: a data asset holding a vector3 (written "kind": "vector3" in data-asset files). Its
// starting value defaults to (0, 0, 0). See ScriptableData for how it reaches the bank.

#include <string>

#include "databank/ScriptableData.h"
#include "engine/core/Vector.h"

namespace ZelvoGames::Internal::DataBank {

class Vector3ScriptableData : public ScriptableData<engine::Vec3> {
 public:
  explicit Vector3ScriptableData(std::string name, engine::Vec3 editorValue = engine::Vec3());
  ~Vector3ScriptableData() override;
};

}  // namespace ZelvoGames::Internal::DataBank
