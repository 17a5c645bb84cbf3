#pragma once
// AnyValue: the "any object" kind of the data bank, the value type of the raw channel
// (DataProvider<AnyValue>, which data assets mirror their typed values into). It is empty or holds
// one value of any copyable kind that has operator==.
//
// Equality follows the bank's rule for unchanged writes: two AnyValues are equal when both are empty,
// or when they hold the same dynamic type and the held values are the same by SameValue (that
// type's own operator==, with a NaN equal to any NaN). An int 1 and a float 1 are different values.
//
//   AnyValue v = 5;                    // holds an int
//   AnyValue t = "Coins";              // holds a std::string (never a pointer)
//   if (const int* n = v.TryGet<int>()) ...
//
// Held values are immutable and shared between copies, so copying an AnyValue never copies the
// value itself. Threading: copies may be read from any thread, but the bank uses them on the main
// thread only.

#include <charconv>
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "databank/core/AnyValueCastError.h"
#include "databank/core/DataKindName.h"
#include "databank/core/SameValue.h"

namespace ZelvoGames::Internal::DataBank {

class AnyValue;

// The AnyValue test comes first: constraints are checked in order, and asking whether AnyValue
// itself is copyable would consult this very constructor again.
template <class T>
concept AnyValueStorable =
    !std::is_same_v<T, AnyValue> && !std::is_pointer_v<T> && !std::is_same_v<T, std::string_view> &&
    std::copy_constructible<T> && std::equality_comparable<T>;

class AnyValue {
 public:
  AnyValue() noexcept = default;

  template <class T>
  requires AnyValueStorable<std::decay_t<T>> AnyValue(T&& value)
      : m_held(std::make_shared<const Model<std::decay_t<T>>>(std::forward<T>(value))) {}

  // Texts are stored as std::string so that equality compares characters, not addresses.
  AnyValue(const char* text) : AnyValue(std::string(text ? text : "")) {}
  AnyValue(std::string_view text) : AnyValue(std::string(text)) {}

  bool HasValue() const noexcept { return m_held != nullptr; }
  // typeid(void) when empty.
  const std::type_info& Type() const noexcept { return m_held ? m_held->Type() : typeid(void); }
  // "int", "vector3", ... (see DataKindName); empty when empty.
  std::string KindName() const { return m_held ? m_held->KindName() : std::string(); }

  template <class T>
  bool Is() const noexcept {
    return m_held && m_held->Type() == typeid(T);
  }

  // Null when empty or holding another type. The pointer lives as long as this AnyValue (or any
  // copy of it).
  template <class T>
  const T* TryGet() const noexcept {
    return Is<T>() ? &static_cast<const Model<T>&>(*m_held).value : nullptr;
  }

  // Throws AnyValueCastError when empty or holding another type.
  template <class T>
  const T& Get() const {
    if (const T* value = TryGet<T>()) return *value;
    throw AnyValueCastError(KindName(), DataKindName<T>::Get());
  }

  // Text form: bool as true/false, numbers in their shortest exact decimal form, texts as they are,
  // and anything with a ToString() member through it (vectors, quaternions, colours). Other types
  // give their type name in angle brackets; empty gives "".
  std::string ToString() const { return m_held ? m_held->ToString() : std::string(); }

  // A template so that it never converts its operands: a converting comparison would make every
  // equality check of a type mentioning AnyValue ask whether that type converts to AnyValue, which
  // asks whether it is equality comparable, and so on.
  template <std::same_as<AnyValue> Same>
  friend bool operator==(const Same& a, const Same& b) {
    if (a.m_held == b.m_held) return true;
    if (!a.m_held || !b.m_held) return false;
    return a.m_held->Type() == b.m_held->Type() && a.m_held->Equals(*b.m_held);
  }

 private:
  struct Concept {
    virtual ~Concept() = default;
    virtual const std::type_info& Type() const noexcept = 0;
    virtual std::string KindName() const = 0;
    // Called only when other has the same Type().
    virtual bool Equals(const Concept& other) const = 0;
    virtual std::string ToString() const = 0;
  };

  template <class T>
  struct Model final : Concept {
    template <class U>
    explicit Model(U&& v) : value(std::forward<U>(v)) {}
    const std::type_info& Type() const noexcept override { return typeid(T); }
    std::string KindName() const override { return DataKindName<T>::Get(); }
    bool Equals(const Concept& other) const override {
      return SameValue<T>::Test(value, static_cast<const Model&>(other).value);
    }
    std::string ToString() const override { return TextOf(value); }
    T value;
  };

  template <class T>
  static std::string TextOf(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      return value ? "true" : "false";
    } else if constexpr (std::is_arithmetic_v<T>) {
      char buffer[64];
      auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
      return std::string(buffer, result.ptr);
    } else if constexpr (std::is_same_v<T, std::string>) {
      return value;
    } else if constexpr (requires {
                           { value.ToString() } -> std::convertible_to<std::string>;
                         }) {
      return value.ToString();
    } else {
      return "<" + DataKindName<T>::Get() + ">";
    }
  }

  std::shared_ptr<const Concept> m_held;
};

}  // namespace ZelvoGames::Internal::DataBank
