#include "databank/assets/IntScriptableData.h"

#include <cstdint>
#include <string_view>

#include "databank/core/HeldInt.h"
#include "engine/core/Log.h"

namespace ZelvoGames::Internal::DataBank {

IntScriptableData::IntScriptableData(std::string name, int editorValue)
    : ScriptableData<int>(std::move(name), std::move(editorValue)) {}

// Out of line so that the class's vtable and type information live in this one object file.
IntScriptableData::~IntScriptableData() = default;

namespace {

// The exact result, held in the int range; a result that had to be held is reported once per
// asset, operation and operands (a purse stuck at the limit would otherwise say it at every coin).
int Held(const std::string& asset, std::string_view operation, int value, int operand, std::int64_t exact) {
  const HeldInt result = HoldInIntRange(exact);
  if (result.held)
    engine::Log::WarningOnce(
        "IntScriptableData \"{}\": {} {} and {} gives {}, which does not fit a 32-bit int; the value is held "
        "at {}",
        asset, operation, value, operand, exact, result.value);
  return result.value;
}

}  // namespace

void IntScriptableData::Add(int i) {
  const int value = Value();
  SetValue(Held(name(), "adding", value, i, std::int64_t{value} + i));
}

void IntScriptableData::Multiply(int m) {
  const int value = Value();
  SetValue(Held(name(), "multiplying", value, m, std::int64_t{value} * m));
}

}  // namespace ZelvoGames::Internal::DataBank
