#pragma once
// Registers every library's types with the reflection registry, in the fixed order the console's
// discovery and content loading rely on: engine, data bank, utilities, game, console.

void RegisterAllTypes();
