#include "databank/assets/Vector3ScriptableData.h"

#include "engine/core/Node.h"

namespace ZelvoGames::Internal::DataBank {

Vector3ScriptableData::Vector3ScriptableData(std::string name, engine::Vec3 editorValue)
    : ScriptableData<engine::Vec3>(std::move(name), std::move(editorValue)) {}

// Out of line so that the class's vtable and type information live in this one object file.
Vector3ScriptableData::~Vector3ScriptableData() = default;

void Vector3ScriptableData::Set(const engine::Node& t) {
  SetValue(t.transform().position());
}

void Vector3ScriptableData::Set(engine::Handle<engine::Node> t) {
  if (const engine::Node* node = t.Get()) Set(*node);
}

void Vector3ScriptableData::Add(engine::Vec3 v) {
  SetValue(Value() + v);
}

void Vector3ScriptableData::Multiply(engine::Vec3 m) {
  SetValue(engine::Scale(Value(), m));
}

}  // namespace ZelvoGames::Internal::DataBank
