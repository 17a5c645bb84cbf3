#pragma once
// Registers the types of game/enemies for content (called by RegisterGameTypes, after the pools).
void RegisterEnemyTypes();
