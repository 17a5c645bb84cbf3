#pragma once
// IService: marks a type that can be registered as a service (see ServiceProvider, Service).

namespace ZelvoGames::Internal::DataBank {

class IService {
 public:
  virtual ~IService() = default;
};

}  // namespace ZelvoGames::Internal::DataBank
