#pragma once
// Warnings about listener wiring that cannot work as authored (a key handle without a key, a
// source asset that is not set). Each names the component, its node and the field to fix.
//
// Internal to the data bank's listeners. Threading: main thread only.

#include <string_view>

namespace engine {
class Component;
}

namespace ZelvoGames::Internal::DataBank {

// The key handle in field has an empty key: the listener follows the key "", which nothing uses.
void WarnEmptyListenerKey(const engine::Component& listener, std::string_view field);

// The asset reference in field is not set or its asset no longer exists, so the listener hears
// nothing; what the component does instead is said by consequence.
void WarnMissingListenerSource(const engine::Component& listener, std::string_view field,
                               std::string_view consequence);

}  // namespace ZelvoGames::Internal::DataBank
