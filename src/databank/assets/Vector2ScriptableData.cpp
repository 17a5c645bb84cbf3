#include "databank/assets/Vector2ScriptableData.h"

#include "engine/core/Node.h"

namespace ZelvoGames::Internal::DataBank {

Vector2ScriptableData::Vector2ScriptableData(std::string name, engine::Vec2 editorValue)
    : ScriptableData<engine::Vec2>(std::move(name), std::move(editorValue)) {}

// Out of line so that the class's vtable and type information live in this one object file.
Vector2ScriptableData::~Vector2ScriptableData() = default;

void Vector2ScriptableData::Set(const engine::Node& t) {
  const engine::Vec3 position = t.transform().position();
  SetValue(engine::Vec2(position.x, position.y));
}

void Vector2ScriptableData::Set(engine::Handle<engine::Node> t) {
  if (const engine::Node* node = t.Get()) Set(*node);
}

void Vector2ScriptableData::Add(engine::Vec2 v) {
  SetValue(Value() + v);
}

void Vector2ScriptableData::Multiply(engine::Vec2 m) {
  const engine::Vec2 value = Value();
  SetValue(engine::Vec2(value.x * m.x, value.y * m.y));
}

}  // namespace ZelvoGames::Internal::DataBank
