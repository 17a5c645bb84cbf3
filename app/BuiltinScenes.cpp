/*
 * Registers one scene by name with a callback that fills a world: the managers' node with its two
 * components first, then the node carrying Level.
 */
#include "BuiltinScenes.h"

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/flow/DataBankProxy.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"

void RegisterBuiltinScenes(engine::SceneManager& scenes) {
  scenes.AddScene("Level", [](engine::World& world) {
    engine::Node& managers = world.CreateNode("Managers");
    managers.AddComponent<DataBankProxy>();
    managers.AddComponent<GameManager>();
    world.CreateNode("Level").AddComponent<Level>();
  });
}
