#pragma once
// Registers the loaders that read the game's content folders (data assets for "data"). Call once
// at start-up, before the first scene loads; calling again is harmless.

void RegisterGameContentLoaders();
