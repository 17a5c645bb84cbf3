#pragma once
// Registers the types of game/player for content (called by RegisterGameTypes, after the pools).
void RegisterPlayerTypes();
