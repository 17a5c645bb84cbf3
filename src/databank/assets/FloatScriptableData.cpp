#include "databank/assets/FloatScriptableData.h"

namespace ZelvoGames::Internal::DataBank {

FloatScriptableData::FloatScriptableData(std::string name, float editorValue)
    : ScriptableData<float>(std::move(name), std::move(editorValue)) {}

// Out of line so that the class's vtable and type information live in this one object file.
FloatScriptableData::~FloatScriptableData() = default;

void FloatScriptableData::Add(float i) {
  SetValue(Value() + i);
}

void FloatScriptableData::Multiply(float m) {
  SetValue(Value() * m);
}

void FloatScriptableData::Multiply(int m) {
  SetValue(Value() * static_cast<float>(m));
}

}  // namespace ZelvoGames::Internal::DataBank
