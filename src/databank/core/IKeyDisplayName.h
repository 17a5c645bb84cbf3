#pragma once
// IKeyDisplayName: a name to show for a key in tools and messages.

#include <string>

namespace ZelvoGames::Internal::DataBank {

class IKeyDisplayName {
 public:
  virtual ~IKeyDisplayName() = default;
  virtual std::string KeyName() const = 0;
};

}  // namespace ZelvoGames::Internal::DataBank
