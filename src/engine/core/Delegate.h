#pragma once
// Delegate: a non-owning callable with identity. Two delegates are equal when they call the same
// operation on the same object, which lets handler sets hold each handler at most once and remove
// it again by value.
//
//   auto d = Delegate<int>::Bind<&Wallet::OnCoins>(&wallet);   // member operation
//   auto f = Delegate<int>::Bind<&LogCoins>();                  // free function
//   auto c = Delegate<int>::Of(&callable);                      // any callable kept alive elsewhere
//
// Lifetime: a delegate never keeps its target alive. Whoever registers one must remove it before
// the target dies (see Subscription for the owning form).

#include <type_traits>

namespace engine {

template <class... Args>
class Delegate {
 public:
  using Stub = void (*)(void*, Args...);

  Delegate() = default;

  template <auto Method, class C>
  static Delegate Bind(C* object) {
    return Delegate(const_cast<std::remove_const_t<C>*>(object), &MethodStub<C, Method>);
  }

  template <auto Function>
  static Delegate Bind() {
    return Delegate(nullptr, &FunctionStub<Function>);
  }

  // The callable's address is its identity; it must outlive every registration.
  template <class F>
  static Delegate Of(F* callable) {
    return Delegate(static_cast<void*>(callable), &CallableStub<F>);
  }

  void operator()(Args... args) const { m_stub(m_object, args...); }
  explicit operator bool() const { return m_stub != nullptr; }
  bool operator==(const Delegate&) const = default;

  const void* target() const { return m_object; }

 private:
  Delegate(void* object, Stub stub) : m_object(object), m_stub(stub) {}

  template <class C, auto Method>
  static void MethodStub(void* object, Args... args) {
    (static_cast<C*>(object)->*Method)(args...);
  }
  template <auto Function>
  static void FunctionStub(void*, Args... args) {
    Function(args...);
  }
  template <class F>
  static void CallableStub(void* callable, Args... args) {
    (*static_cast<F*>(callable))(args...);
  }

  void* m_object = nullptr;
  Stub m_stub = nullptr;
};

}  // namespace engine
