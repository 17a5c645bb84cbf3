/*
 * Keeps one process-wide table of debug entries, keyed by group and then property name, and routes
 * reads, writes and invocations to the accessors stored in each entry. Registering an entry
 * updates the table first and then notifies subscribers, so their callbacks already see the
 * change. The subscriber list is replaced, not edited, which lets callbacks subscribe or
 * unsubscribe during a notification. Nothing here takes a lock.
 */
#include "console/DebugConsole.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/reflection/Reflection.h"

namespace ZelvoGames::ZelvoConsole {
namespace {

struct Subscriber {
  std::uint64_t id = 0;
  // Shared with every list that still holds it, so a notification in progress keeps the callback
  // alive even if it unsubscribes itself; `live` stops calls once it has been removed.
  struct Slot {
    std::function<void()> callback;
    bool live = true;
  };
  std::shared_ptr<Slot> slot;
};

using SubscriberList = std::vector<Subscriber>;

struct State {
  DebugConsole::GroupMap groups;
  std::shared_ptr<const SubscriberList> subscribers = std::make_shared<const SubscriberList>();
  std::uint64_t nextSubscriberId = 1;
};

// Never destroyed: a Subscription released during static destruction must still find it.
State& S() {
  static State* state = new State();
  return *state;
}

const PropertyMeta* Find(const std::string& group, const std::string& property) {
  const DebugConsole::MemberMap* members = S().groups.Find(group);
  return members ? members->Find(property) : nullptr;
}

// Removes the subscriber from a copy of the list and publishes that copy. Clearing live reaches
// older lists too, because they share the slot. An unknown id changes nothing.
void Unsubscribe(std::uint64_t id) {
  State& s = S();
  auto next = std::make_shared<SubscriberList>(*s.subscribers);
  auto it = std::find_if(next->begin(), next->end(), [id](const Subscriber& sub) { return sub.id == id; });
  if (it == next->end()) return;
  it->slot->live = false;
  next->erase(it);
  s.subscribers = std::move(next);
}

void RaiseDebugItemChanged() {
  // Walk the list as it was when the raise began; subscribers added meanwhile wait for the next.
  std::shared_ptr<const SubscriberList> snapshot = S().subscribers;
  // live is read just before each call, so when one callback removes a later subscriber, that one
  // is skipped in this same pass.
  for (const Subscriber& sub : *snapshot)
    if (sub.slot->live && sub.slot->callback) sub.slot->callback();
}

}  // namespace

// Registering the same group and property name again replaces the earlier entry.
void DebugConsole::RegisterDebugProperty(const std::string& group, const PropertyMeta& property) {
  S().groups.GetOrAdd(group).InsertOrAssign(property.propertyName, property);
  if (!S().subscribers->empty()) RaiseDebugItemChanged();
}

rttr::variant DebugConsole::Read(const std::string& group, const std::string& property, Target target,
                                 const rttr::type& type) {
  const PropertyMeta* entry = Find(group, property);
  if (!entry || !entry->Get) return {};
  // An instance member needs a target; only static entries may go without one.
  if (!target && !entry->isStatic) return {};
  rttr::variant value = entry->Get(target);
  // A failed conversion returns an empty variant, the same result as a missing entry, getter or
  // target.
  if (!engine::reflection::Registry::Convert(value, type)) return {};
  return value;
}

void DebugConsole::Write(const std::string& group, const std::string& property, rttr::variant value,
                         Target target) {
  const PropertyMeta* entry = Find(group, property);
  if (!entry || !entry->Set) return;
  if (!target && !entry->isStatic) return;
  // The value is passed on without conversion, unlike in Read, so its type is left for the entry's
  // setter to deal with.
  entry->Set(target, std::move(value));
}

void DebugConsole::Invoke(const std::string& group, const std::string& property, Target target) {
  const PropertyMeta* entry = Find(group, property);
  if (!entry || !entry->Invoke) return;
  if (!target && !entry->isStatic) return;
  entry->Invoke(target);
}

rttr::type DebugConsole::GetTargetType(const std::string& group, const std::string& property) {
  const PropertyMeta* entry = Find(group, property);
  return entry ? entry->targetType : rttr::type::get_by_name("");
}

const DebugConsole::GroupMap& DebugConsole::DebugGroups() {
  return S().groups;
}

engine::Subscription DebugConsole::OnDebugItemChanged(std::function<void()> callback) {
  State& s = S();
  const std::uint64_t id = s.nextSubscriberId++;
  auto next = std::make_shared<SubscriberList>(*s.subscribers);
  next->push_back({id, std::make_shared<Subscriber::Slot>(Subscriber::Slot{std::move(callback), true})});
  s.subscribers = std::move(next);
  // The subscription holds just the id. Ids count upwards and are not handed out again, so a late
  // release cannot remove someone else's callback.
  return engine::Subscription([id] { Unsubscribe(id); });
}

}  // namespace ZelvoGames::ZelvoConsole
