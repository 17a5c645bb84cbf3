#pragma once
// Registers the types of game/forge for content (called by RegisterGameTypes, after the pools).
void RegisterForgeTypes();
