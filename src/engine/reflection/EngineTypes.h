#pragma once
// Registration entry point of the engine's own types (module "Engine.Core"): math values,
// the component base, handles to nodes and components, and callback lists of the common kinds.
// Call once at start-up, before any other library's entry point; later calls do nothing.

namespace engine::reflection {
void RegisterEngineTypes();
}
