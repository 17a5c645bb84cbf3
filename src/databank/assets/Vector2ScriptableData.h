#pragma once
// Vector2ScriptableData: a data asset holding a vector2 (written "kind": "vector2" in data-asset files). Its
// starting value defaults to (0, 0). See ScriptableData for how it reaches the bank.

#include <string>
#include <string_view>

#include "databank/assets/ScriptableData.h"
#include "engine/core/Object.h"
#include "engine/core/Vector.h"

namespace engine {
class Node;
}

namespace ZelvoGames::Internal::DataBank {

class Vector2ScriptableData : public ScriptableData<engine::Vec2> {
 public:
  static constexpr std::string_view MenuName() { return "DataBank/Data/Vector2ScriptableData"; }

  explicit Vector2ScriptableData(std::string name, engine::Vec2 editorValue = engine::Vec2());
  ~Vector2ScriptableData() override;

  // Value ← the x and y of the world position of t.
  void Set(const engine::Node& t);
  // The same for callback lists, which pass a node argument as a handle: a node that is gone
  // (or none) leaves Value as it is.
  void Set(engine::Handle<engine::Node> t);
  // Value ← Value + v, and Value ← (Value.x × m.x, Value.y × m.y). Each reads Value
  // (MissingKeyError before the asset is enabled) and writes it back through the bank.
  void Add(engine::Vec2 v);
  void Multiply(engine::Vec2 m);
};

}  // namespace ZelvoGames::Internal::DataBank
