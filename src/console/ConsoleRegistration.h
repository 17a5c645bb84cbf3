#pragma once
// The console's registration entry point for the program's type registry: the console value types
// (module "ZelvoGames.ZelvoConsole") and the debuggable markers (module
// "ZelvoGames.ZelvoConsole.Core.Attributes"). Call it at start-up with the other libraries' entry
// points, before the first discovery scan. Registers once per process; later calls do nothing
// (RTTR keeps registrations for the whole process).
//
// Threading: main thread, at start-up.

namespace ZelvoGames::ZelvoConsole {

void RegisterConsoleTypes();

}  // namespace ZelvoGames::ZelvoConsole
