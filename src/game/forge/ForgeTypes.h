#pragma once
// Registers the types of game/forge for content: Forge, ForgeBuyButton, ForgeShopZone and Coin
// (called by RegisterGameTypes, inside its module, after the pools; registers the enemies' types
// first, for the Forge's life bar). The physics, UI, tween and particle types their fields point
// at are the engine's, registered by the program before the game's.
void RegisterForgeTypes();
