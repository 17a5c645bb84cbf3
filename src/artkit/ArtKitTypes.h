#pragma once
// Registration entry point of the art kit (module "Engine.ArtKit"): the ArtModel, ArtEffect and
// PlayAlong components and the painted sprites, with their authored fields, for content files and
// the console. Registers the
// rendering types first. Call once at start-up; later calls do nothing.

namespace artkit {
void RegisterArtKitTypes();
}
