/*
 * Composes the full message at construction, so what() only hands out stored text.
 */
#include "databank/core/AnyValueCastError.h"

namespace ZelvoGames::Internal::DataBank {

AnyValueCastError::AnyValueCastError(std::string heldKind, std::string requestedKind) {
  if (heldKind.empty()) {
    m_message = "the value is empty, so it cannot be read as " + requestedKind +
                ": check HasValue() or use TryGet<" + requestedKind + ">()";
  } else {
    // With int held and float requested, the advice names int for Get and float for TryGet.
    m_message = "the value holds " + heldKind + ", not " + requestedKind + ": read it with Get<" + heldKind +
                ">() or check with TryGet<" + requestedKind + ">() first";
  }
}

}  // namespace ZelvoGames::Internal::DataBank
