#pragma once
// Registration entry point of the UI components (module "Engine.UI"): canvas, rectangles,
// graphics, controls, layout and the event system with their authored members, and the value
// types they use, for content files and the console. Registers the engine's own types first.
// Call once at start-up, after engine::reflection::RegisterEngineTypes; later calls do nothing.

namespace engine {
void RegisterUiTypes();
}
