/*
 * Declares the concrete event assets, whose constructors are public while that of
 * ScriptableEvent<T> is protected, so code creates these rather than the template. The payload
 * given at construction is what the argument-less Invoke sends until SetEventValue replaces it.
 * Subscribing goes by name and value kind, so two assets with the same name and kind share their
 * subscribers.
 */
#pragma once
// The seven typed named event assets (there is none for double). Each only fixes T of
// ScriptableEvent<T> (see there) and names its entry in the asset-creation menu, so they share
// this header.
//
//   Vector3ScriptableEvent landed("Landed");
//   landed.Invoke({0, 0, 30});

#include <string>
#include <string_view>

#include "databank/assets/ScriptableEvent.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace ZelvoGames::Internal::DataBank {

class BoolScriptableEvent : public ScriptableEvent<bool> {
 public:
  static constexpr std::string_view MenuName() { return "DataBank/Event/BoolScriptableEvent"; }
  explicit BoolScriptableEvent(std::string name, bool eventValue = false);
  ~BoolScriptableEvent() override;
};

// Invoke(5) on an asset with payload 1 sends 5 and leaves the payload at 1 for the next
// argument-less Invoke.
class IntScriptableEvent : public ScriptableEvent<int> {
 public:
  static constexpr std::string_view MenuName() { return "DataBank/Event/IntScriptableEvent"; }
  explicit IntScriptableEvent(std::string name, int eventValue = 0);
  ~IntScriptableEvent() override;
};

// Raw subscribers get an AnyValue holding a float, so TryGet<int> on it returns null even for 2.0.
class FloatScriptableEvent : public ScriptableEvent<float> {
 public:
  static constexpr std::string_view MenuName() { return "DataBank/Event/FloatScriptableEvent"; }
  explicit FloatScriptableEvent(std::string name, float eventValue = 0);
  ~FloatScriptableEvent() override;
};

// An AnyValue made from a text literal matches this kind, because AnyValue stores texts as
// std::string.
class StringScriptableEvent : public ScriptableEvent<std::string> {
 public:
  static constexpr std::string_view MenuName() { return "DataBank/Event/StringScriptableEvent"; }
  explicit StringScriptableEvent(std::string name, std::string eventValue = std::string());
  ~StringScriptableEvent() override;
};

// Invoke with a node does nothing here, as Vec2 is not a component pointer; no position is read,
// unlike in Vector2ScriptableData::Set.
class Vector2ScriptableEvent : public ScriptableEvent<engine::Vec2> {
 public:
  static constexpr std::string_view MenuName() { return "DataBank/Event/Vector2ScriptableEvent"; }
  explicit Vector2ScriptableEvent(std::string name, engine::Vec2 eventValue = engine::Vec2());
  ~Vector2ScriptableEvent() override;
};

class Vector3ScriptableEvent : public ScriptableEvent<engine::Vec3> {
 public:
  static constexpr std::string_view MenuName() { return "DataBank/Event/Vector3ScriptableEvent"; }
  explicit Vector3ScriptableEvent(std::string name, engine::Vec3 eventValue = engine::Vec3());
  ~Vector3ScriptableEvent() override;
};

// Its payload defaults to the identity.
class QuaternionScriptableEvent : public ScriptableEvent<engine::Quat> {
 public:
  static constexpr std::string_view MenuName() { return "DataBank/Event/QuaternionScriptableEvent"; }
  explicit QuaternionScriptableEvent(std::string name, engine::Quat eventValue = engine::Quat());
  ~QuaternionScriptableEvent() override;
};

}  // namespace ZelvoGames::Internal::DataBank
