#pragma once
// Registration entry point of the navigation types (module "Engine.Navigation"): NavMeshSource,
// NavMeshSurface and NavMeshAgent with their authored fields. Call once at start-up, after
// engine::reflection::RegisterEngineTypes (which it calls itself); later calls do nothing.

namespace engine {
void RegisterNavigationTypes();
}
