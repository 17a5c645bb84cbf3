#pragma once
// ReflectionCore: finds every member that carries a debuggable marker and registers it in
// DebugConsole, one entry per member, marker and group. The live debug panel runs it once when it
// is created, before subscribing to the registry.
//
// What it scans: the modules of engine::reflection::Registry, in registration order, leaving out
// those whose name begins with one of kExcludedModulePrefixes (case-sensitive). The module list is
// taken once per process, at the first scan; modules registered later are never scanned, so call
// every library's registration entry point first. Types added to a listed module later are seen.
//
// Per type, in the module's order: public fields (static or instance, plus the public instance
// fields of registered bases) with their DebuggableFieldAttribute markers, then public properties
// the same way, then public methods with their DebuggableActionAttribute markers; each in
// declaration order, inherited ones first. An inherited member is registered with the derived
// class as targetType, so it replaces the base's entry of the same group and name in place.
// Members registered with private or protected access are never found.
//
// Each scan registers everything again: content and order of the registry stay as they were, but
// the registry's notification is raised once per registration.
//
// Threading: main thread only; the scan blocks until done. Failures raised while reading type
// information are not caught.

#include <string>
#include <vector>

namespace ZelvoGames::ZelvoConsole {

namespace Core::Attributes {
class DebuggableAttribute;
}
struct PropertyMeta;

class ReflectionCore {
 public:
  ReflectionCore() = delete;

  static void LoadDebuggableData();

 private:
  // Names of the modules to scan, taken from the registry on first use and kept for the process.
  static const std::vector<std::string>& EligibleAssemblies();
  static void AddDebuggableItem(const Core::Attributes::DebuggableAttribute& attribute,
                                const PropertyMeta& propertyMeta);
};

}  // namespace ZelvoGames::ZelvoConsole
