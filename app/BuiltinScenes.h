#pragma once
// The build list until scenes are content files: build index 0 is the level scene.

namespace engine {
class SceneManager;
}

void RegisterBuiltinScenes(engine::SceneManager& scenes);
