#pragma once
// CMOrbitalIdle: makes an orbiting virtual camera circle slowly around its target. When created it
// takes the camera's body as an orbital body (OrbitalTransposer); with _startWhenCreated it puts the
// orbit's heading at the axis maximum at once. Every frame it sets the heading's input to 0.05, so
// the orbit turns steadily while the camera is live. StartOrbit (wired in content to the moment the
// orbit should start) puts the heading at its maximum.
//
// A node whose camera body is not an OrbitalTransposer (or that has no VirtualCamera or no body) is
// a configuration error: it is logged once, naming the node and what it found, and the component
// does nothing.
//
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class OrbitalTransposer;
}

class CMOrbitalIdle : public engine::Component {
  SPINFORGE_COMPONENT(CMOrbitalIdle)

 public:
  static constexpr float kIdleAxisInput = 0.05f;

  // Authored.
  bool _startWhenCreated = false;

  void OnCreate() override;
  void Update() override;

  void StartOrbit();

  // Null when the node's camera has no orbital body.
  engine::OrbitalTransposer* orbital() const;

 private:
  engine::Handle<engine::OrbitalTransposer> m_orbital;
};
