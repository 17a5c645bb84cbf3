#include "engine/core/Object.h"

#include <cassert>
#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 0;
};

struct ObjectTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used, so a zero handle is always empty
  std::vector<std::uint32_t> freeSlots;
  std::uint64_t nextInstanceId = 1;
  std::size_t live = 0;
};

// Never destroyed: objects held by other statics (cached assets) die after this table would.
ObjectTable& Table() {
  static ObjectTable* table = new ObjectTable;
  return *table;
}

}  // namespace

Object::Object() {
  Register();
}
Object::Object(std::string name) : m_name(std::move(name)) {
  Register();
}
Object::Object(const Object& other) : m_name(other.m_name) {
  Register();
}

Object& Object::operator=(const Object& other) {
  // Identity stays; only the name is a value.
  m_name = other.m_name;
  return *this;
}

void Object::Register() {
  ObjectTable& t = Table();
  std::uint32_t index;
  if (!t.freeSlots.empty()) {
    index = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  Slot& s = t.slots[index];
  s.object = this;
  if (++s.generation == 0) s.generation = 1;  // 0 means "never set"
  m_slot = index;
  m_generation = s.generation;
  m_instanceId = t.nextInstanceId++;
  ++t.live;
}

Object::~Object() {
  ObjectTable& t = Table();
  Slot& s = t.slots[m_slot];
  assert(s.object == this && "object table corrupted: a slot does not point at its owner");
  s.object = nullptr;
  if (++s.generation == 0) s.generation = 1;
  t.freeSlots.push_back(m_slot);
  --t.live;
}

Object* Object::Resolve(std::uint32_t slot, std::uint32_t generation) {
  ObjectTable& t = Table();
  if (slot >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[slot];
  return s.generation == generation ? s.object : nullptr;
}

std::size_t Object::LiveCount() {
  return Table().live;
}

}  // namespace engine
