/*
 * Finds the orbital body once, in OnCreate, and afterwards drives its horizontal axis: Update
 * feeds the input and StartOrbit sets the angle. Both go through m_orbital and do nothing when it
 * is null.
 */
#include "game/camera/CMOrbitalIdle.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/vcam/OrbitalTransposer.h"
#include "engine/vcam/VirtualCamera.h"

engine::OrbitalTransposer* CMOrbitalIdle::orbital() const {
  return m_orbital.Get();
}

void CMOrbitalIdle::OnCreate() {
  auto* camera = node().GetComponent<engine::VirtualCamera>();
  engine::CameraBody* body = camera ? camera->body() : nullptr;
  // The cast gives null for a missing body as well as for one of another type, so the single test
  // below covers every failure.
  m_orbital = dynamic_cast<engine::OrbitalTransposer*>(body);
  if (!m_orbital) {
    const std::string found = !camera ? std::string("no VirtualCamera")
                              : !body ? std::string("a VirtualCamera without a body")
                                      : fmt::format("a {} body", body->TypeName());
    engine::Log::ErrorOnce(
        "CMOrbitalIdle on '{}': needs a VirtualCamera whose body is an OrbitalTransposer, but found {}; "
        "give the node an OrbitalTransposer as its only enabled body. The orbit stays off.",
        node().name(), found);
    return;
  }
  if (_startWhenCreated) StartOrbit();
}

void CMOrbitalIdle::Update() {
  if (engine::OrbitalTransposer* o = m_orbital.Get()) o->horizontalAxis.inputAxisValue = kIdleAxisInput;
}

// Sets the angle and leaves the input alone, so the turning goes on from there.
void CMOrbitalIdle::StartOrbit() {
  if (engine::OrbitalTransposer* o = m_orbital.Get()) o->horizontalAxis.value = o->horizontalAxis.maxValue;
}
