#pragma once
// JoystickInputDataAccessor: a key handle for a joystick value (see DataAccessor). The same key as
// a JoystickData asset's reads and writes that asset's live value.
//
//   JoystickInputDataAccessor stick("JoystickData");
//   JoystickInput value;
//   if (stick.TryGetValue(value)) Steer(value.joystick);
//
// Threading: main thread only.

#include "databank/accessors/DataAccessor.h"
#include "input/JoystickInput.h"

namespace ZelvoGames::Internal::VirtualInput {

class JoystickInputDataAccessor : public DataBank::DataAccessor<JoystickInput> {
 public:
  using DataBank::DataAccessor<JoystickInput>::DataAccessor;
};

}  // namespace ZelvoGames::Internal::VirtualInput
