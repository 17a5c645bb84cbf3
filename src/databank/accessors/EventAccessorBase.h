#pragma once
// EventAccessorBase: the untyped part of an event key handle, a small value that carries the text
// name of an event (`eventKey`, authored) and is usually a field of a component. EventAccessor<>
// raises argument-less events, EventAccessor<T> events with a payload.
//
// Threading: plain value; what it forwards to is main-thread only.

#include <string>

#include "databank/core/IKey.h"
#include "databank/core/IKeyDisplayName.h"
#include "databank/core/Key.h"

namespace ZelvoGames::Internal::DataBank {

class EventAccessorBase : public IKey, public IKeyDisplayName {
 public:
  EventAccessorBase() = default;
  explicit EventAccessorBase(std::string key) : eventKey(std::move(key)) {}
  ~EventAccessorBase() override;

  // Authored: the event's text name, compared exactly (case-sensitive).
  std::string eventKey;

  // Both are eventKey.
  DataBank::Key Key() const override;
  std::string KeyName() const override;

  // Raises the argument-less form of the event; a typed handle has none and does nothing.
  virtual void Invoke() = 0;
};

}  // namespace ZelvoGames::Internal::DataBank
