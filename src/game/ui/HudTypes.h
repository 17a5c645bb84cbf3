#pragma once
// Registers the types of game/ui for content (called by RegisterGameTypes, after the pools).
void RegisterHudTypes();
