/*
 * Tests a setting's value and, when it breaks the rule, logs a warning naming the component, the
 * refused value and the one that stays. A check that passes builds no text; one that fails returns
 * the false that Reject hands back, so a setter can test and report in a single expression.
 */
#include "engine/physics/internal/SettingChecks.h"

#include <fmt/core.h>

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine::detail {
namespace {

bool Finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Reject(const Component& c, std::string_view setting, std::string_view value, std::string_view rule,
            std::string_view kept) {
  Log::WarningOnce("{}: {} {} {}; it stays {}", NameOf(c), setting, value, rule, kept);
  return false;
}

}  // namespace

std::string NameOf(const Component& c) {
  // node() is read only past this point, for a component that has one.
  if (!c.attached()) return std::string(c.TypeName());
  return fmt::format("{} on '{}'", c.TypeName(), c.node().name());
}

bool CheckFinite(const Component& c, std::string_view setting, float value, float kept) {
  return std::isfinite(value) ||
         Reject(c, setting, fmt::format("{}", value), "is not a finite number", fmt::format("{}", kept));
}

bool CheckFinite(const Component& c, std::string_view setting, Vec3 value, Vec3 kept) {
  return Finite(value) || Reject(c, setting, value.ToString(), "is not a finite vector", kept.ToString());
}

bool CheckPositive(const Component& c, std::string_view setting, float value, float kept) {
  // NaN fails this comparison too, so it is rejected along with 0 and negatives.
  return value > 0 ||
         Reject(c, setting, fmt::format("{}", value), "must be a number above 0", fmt::format("{}", kept));
}

}  // namespace engine::detail
