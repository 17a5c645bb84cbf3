#pragma once
// Registration entry point of the tweening package (module "Engine.Tween"): the Ease enumeration
// and TweenAnimation with its authored fields and play operations, for content files, callback
// lists and the console. Registers the engine's own types first. Call once at start-up, after
// engine::reflection::RegisterEngineTypes; later calls do nothing.

namespace engine {
void RegisterTweenTypes();
}
