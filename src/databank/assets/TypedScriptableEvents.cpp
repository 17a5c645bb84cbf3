/*
 * Passes each asset's name and payload to its ScriptableEvent<T> base, which keeps the payload for
 * the argument-less Invoke and does the subscribing and raising. The constructor bodies are empty
 * and register nothing with EventProvider themselves.
 */
#include "databank/assets/TypedScriptableEvents.h"

namespace ZelvoGames::Internal::DataBank {

// Out of line so that each class's vtable and type information live in this one object file.

BoolScriptableEvent::BoolScriptableEvent(std::string name, bool eventValue)
    : ScriptableEvent<bool>(std::move(name), std::move(eventValue)) {}
BoolScriptableEvent::~BoolScriptableEvent() = default;

// The kind is part of the route: IntScriptableEvent("Score", 1).Invoke() reaches
// EventProvider<int> and then the raw subscribers of "Score", but not EventProvider<float> under
// that name.
IntScriptableEvent::IntScriptableEvent(std::string name, int eventValue)
    : ScriptableEvent<int>(std::move(name), std::move(eventValue)) {}
IntScriptableEvent::~IntScriptableEvent() = default;

FloatScriptableEvent::FloatScriptableEvent(std::string name, float eventValue)
    : ScriptableEvent<float>(std::move(name), std::move(eventValue)) {}
FloatScriptableEvent::~FloatScriptableEvent() = default;

// The string is taken by value and then moved, so a temporary passed by the caller reaches
// m_eventValue without a copy construction.
StringScriptableEvent::StringScriptableEvent(std::string name, std::string eventValue)
    : ScriptableEvent<std::string>(std::move(name), std::move(eventValue)) {}
StringScriptableEvent::~StringScriptableEvent() = default;

Vector2ScriptableEvent::Vector2ScriptableEvent(std::string name, engine::Vec2 eventValue)
    : ScriptableEvent<engine::Vec2>(std::move(name), std::move(eventValue)) {}
Vector2ScriptableEvent::~Vector2ScriptableEvent() = default;

Vector3ScriptableEvent::Vector3ScriptableEvent(std::string name, engine::Vec3 eventValue)
    : ScriptableEvent<engine::Vec3>(std::move(name), std::move(eventValue)) {}
Vector3ScriptableEvent::~Vector3ScriptableEvent() = default;

QuaternionScriptableEvent::QuaternionScriptableEvent(std::string name, engine::Quat eventValue)
    : ScriptableEvent<engine::Quat>(std::move(name), std::move(eventValue)) {}
QuaternionScriptableEvent::~QuaternionScriptableEvent() = default;

}  // namespace ZelvoGames::Internal::DataBank
