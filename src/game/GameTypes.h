#pragma once
// Registration entry point of the game's own types (module "Spinforge.Game"). Call once at
// start-up after the data bank's and the utilities'; later calls do nothing.

void RegisterGameTypes();
