#pragma once

namespace ZelvoGames::Sdk {

// Progression report kinds of the analytics and advertising SDK.
enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

const char* ToString(ProgressionStatus status);

}  // namespace ZelvoGames::Sdk
