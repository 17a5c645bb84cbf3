#pragma once
// ServiceBase: the untyped base of the service assets (see Service<T>): a data-bank asset that is
// also an IService.
//
// Lifetime: an engine asset; not copyable. Threading: main thread only.

#include <string>

#include "databank/assets/ReferenceBase.h"
#include "databank/services/IService.h"

namespace ZelvoGames::Internal::DataBank {

class ServiceBase : public ReferenceBase, public IService {
 public:
  ~ServiceBase() override;
  ServiceBase(const ServiceBase&) = delete;
  ServiceBase& operator=(const ServiceBase&) = delete;

 protected:
  explicit ServiceBase(std::string name) : ReferenceBase(std::move(name)) {}
};

}  // namespace ZelvoGames::Internal::DataBank
