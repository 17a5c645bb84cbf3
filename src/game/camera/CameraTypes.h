#pragma once
// Registers the types of game/camera for content (called by RegisterGameTypes, after the pools).
void RegisterCameraTypes();
