#pragma once
// Readable C++ type names for messages about values the bank does not know by a kind name
// (e.g. "engine::Color" rather than "N6engine5ColorE").

#include <string>
#include <typeinfo>

namespace ZelvoGames::Internal::DataBank {

std::string DemangledTypeName(const std::type_info& type);

}  // namespace ZelvoGames::Internal::DataBank
