#pragma once
// Registers the types of game/enemies for content: the two enumerations, Enemy, Lifebar, BossTag
// and AlertIcon (called by RegisterGameTypes, inside its module, after the pools). The UI types
// their fields point at are the engine's, registered by the program before the game's.
void RegisterEnemyTypes();
