/*
 * Gives each payload kind a named class whose inherited constructors take the event key, not a
 * payload. Handles of different kinds with the same key go through different EventProvider
 * instantiations.
 */
#pragma once
// The eight typed event key handles. Each only fixes T of EventAccessor<T> (see there), so they
// share this header.

#include <string>

#include "databank/accessors/EventAccessor.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace ZelvoGames::Internal::DataBank {

class BoolEventAccessor : public EventAccessor<bool> {
 public:
  using EventAccessor<bool>::EventAccessor;
};

class IntEventAccessor : public EventAccessor<int> {
 public:
  using EventAccessor<int>::EventAccessor;
};

// Invoke(5) converts to 5.0f and goes to EventProvider<float>, not to EventProvider<int> under the
// same key.
class FloatEventAccessor : public EventAccessor<float> {
 public:
  using EventAccessor<float>::EventAccessor;
};

class DoubleEventAccessor : public EventAccessor<double> {
 public:
  using EventAccessor<double>::EventAccessor;
};

// The constructor's string is the key and Invoke's is the payload:
// StringEventAccessor("Title").Invoke("Hi") sends "Hi" under "Title".
class StringEventAccessor : public EventAccessor<std::string> {
 public:
  using EventAccessor<std::string>::EventAccessor;
};

class Vector2EventAccessor : public EventAccessor<engine::Vec2> {
 public:
  using EventAccessor<engine::Vec2>::EventAccessor;
};

class Vector3EventAccessor : public EventAccessor<engine::Vec3> {
 public:
  using EventAccessor<engine::Vec3>::EventAccessor;
};

class QuaternionEventAccessor : public EventAccessor<engine::Quat> {
 public:
  using EventAccessor<engine::Quat>::EventAccessor;
};

}  // namespace ZelvoGames::Internal::DataBank
