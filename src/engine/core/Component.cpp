/*
 * Ties a component to its node's world. Enabling hands the component to the world to reconcile,
 * and sequences run on the world's scheduler. The component holds them only weakly, enough to stop
 * them on request or destruction.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SequenceScheduler.h"
#include "engine/core/World.h"

namespace engine {

Component::Component() = default;

// Only the enabled flag carries over; node, lifecycle flags and sequences keep their defaults, so
// a copy starts unattached.
Component::Component(const Component& other) : Object(other), m_enabled(other.m_enabled) {}

Component::~Component() {
  StopAllSequences();
}

Transform& Component::transform() const {
  return m_node->transform();
}

void Component::SetEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  if (m_node && m_node->world()) m_node->world()->Reconcile(*this);
}

bool Component::enabledInTree() const {
  return m_enabled && m_node && m_node->activeInTree();
}

SequenceHandle Component::StartSequence(Sequence sequence) {
  if (!m_node || !m_node->world()) {
    Log::Error("{}: a timed sequence can only run on a component of a scene node", TypeName());
    return {};
  }
  if (!m_node->activeInTree()) {
    // Matches what happens to running sequences when the node goes inactive.
    Log::Warning("{} on '{}': a timed sequence was not started because the node is inactive", TypeName(),
                 m_node->name());
    return {};
  }
  // Drops entries whose sequence state is gone, so repeated starts don't grow the list forever.
  std::erase_if(m_sequences, [](const auto& w) { return w.expired(); });
  std::shared_ptr<SequenceState> state = sequence.Release();
  if (!state) return {};
  // Known to the component before its first step, so that step can already stop it.
  m_sequences.push_back(state);
  m_node->world()->scheduler().Start(state, this);
  return SequenceHandle(state);
}

void Component::StopAllSequences() {
  // Emptied before stopping anything, so a Stop that reaches back into this component can't
  // disturb the loop.
  auto sequences = std::move(m_sequences);
  m_sequences.clear();
  for (auto& weak : sequences)
    if (auto state = weak.lock()) state->Stop();
}

bool Component::destroyRequested() const {
  return m_destroyRequested || (m_node && m_node->destroyRequested());
}

}  // namespace engine
