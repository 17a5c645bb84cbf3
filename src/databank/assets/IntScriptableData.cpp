#include "databank/assets/IntScriptableData.h"

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Log.h"

namespace ZelvoGames::Internal::DataBank {

IntScriptableData::IntScriptableData(std::string name, int editorValue)
    : ScriptableData<int>(std::move(name), std::move(editorValue)) {}

// Out of line so that the class's vtable and type information live in this one object file.
IntScriptableData::~IntScriptableData() = default;

namespace {

int Clamped(const std::string& asset, std::int64_t exact, const std::string& what) {
  constexpr std::int64_t kMin = std::numeric_limits<int>::min();
  constexpr std::int64_t kMax = std::numeric_limits<int>::max();
  if (exact >= kMin && exact <= kMax) return static_cast<int>(exact);
  const int held = exact < kMin ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
  engine::Log::Warning("IntScriptableData \"" + asset + "\": " + what + " gives " + std::to_string(exact) +
                       ", which does not fit a 32-bit int; the value is held at " + std::to_string(held));
  return held;
}

}  // namespace

void IntScriptableData::Add(int i) {
  const int value = Value();
  SetValue(Clamped(name(), std::int64_t{value} + i,
                   ("adding " + std::to_string(i) + " to " + std::to_string(value))));
}

void IntScriptableData::Multiply(int m) {
  const int value = Value();
  SetValue(Clamped(name(), std::int64_t{value} * m,
                   ("multiplying " + std::to_string(value) + " by " + std::to_string(m))));
}

}  // namespace ZelvoGames::Internal::DataBank
