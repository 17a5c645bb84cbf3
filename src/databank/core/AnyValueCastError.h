#pragma once
// AnyValueCastError: thrown by AnyValue::Get<T>() when the value is empty or holds another kind.
// Use AnyValue::TryGet<T>() where a mismatch is expected.

#include <string>
#include <typeinfo>

namespace ZelvoGames::Internal::DataBank {

class AnyValueCastError : public std::bad_cast {
 public:
  // heldKind is empty when the value is empty.
  AnyValueCastError(std::string heldKind, std::string requestedKind);

  const char* what() const noexcept override { return m_message.c_str(); }

 private:
  std::string m_message;
};

}  // namespace ZelvoGames::Internal::DataBank
