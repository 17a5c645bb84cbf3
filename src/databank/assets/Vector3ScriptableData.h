#pragma once
// Vector3ScriptableData: a data asset holding a vector3 (written "kind": "vector3" in data-asset files). Its
// starting value defaults to (0, 0, 0). See ScriptableData for how it reaches the bank.

#include <string>
#include <string_view>

#include "databank/assets/ScriptableData.h"
#include "engine/core/Object.h"
#include "engine/core/Vector.h"

namespace engine {
class Node;
}

namespace ZelvoGames::Internal::DataBank {

class Vector3ScriptableData : public ScriptableData<engine::Vec3> {
 public:
  static constexpr std::string_view MenuName() { return "DataBank/Data/Vector3ScriptableData"; }

  explicit Vector3ScriptableData(std::string name, engine::Vec3 editorValue = engine::Vec3());
  ~Vector3ScriptableData() override;

  // Value ← the world position of t.
  void Set(const engine::Node& t);
  // The same for callback lists, which pass a node argument as a handle: a node that is gone
  // (or none) leaves Value as it is.
  void Set(engine::Handle<engine::Node> t);
  // Value ← Value + v, and Value ← the component-wise product with m. Each reads Value
  // (MissingKeyError before the asset is enabled) and writes it back through the bank.
  void Add(engine::Vec3 v);
  void Multiply(engine::Vec3 m);
};

}  // namespace ZelvoGames::Internal::DataBank
