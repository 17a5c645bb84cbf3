#pragma once
// Service<T>: a self-registering service asset. T is the service type it registers as (an
// IService; usually the concrete class itself, `class Audio : public Service<Audio>`).
//
// When the asset is enabled it registers itself with ServiceProvider<T> at once and waits for the
// next scene load of the running engine. At that first load it creates a node named after T's full
// type name (T::FullTypeName() when T declares one, else its C++ name with "." for "::"), kept
// across scene loads, with an UpdateProxy that calls OnUpdate every frame and OnFixedUpdate every
// physics step; then it calls OnStart. Later loads change nothing. The node is only kept across
// loads: our engine has no hierarchy view to hide it from and never saves run-time nodes.
//
//   class Audio : public Service<Audio> {
//    public:
//     explicit Audio(std::string name) : Service(std::move(name)) {}
//    protected:
//     void OnStart() override { ... }
//     void OnUpdate() override { ... }
//     void OnFixedUpdate() override {}
//   };
//
// Re-enabling a service whose node still exists keeps that node (a second one would call OnUpdate
// twice per frame). An asset that is not a T is not registered; the log says which.
//
// Lifetime: destroying the asset ends its per-frame calls at once and destroys its node at the end
// of the frame. Until its first scene load the asset holds a subscription to its engine's scene
// manager: destroy such an asset before that engine. Threading: main thread only.

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "databank/core/TypeName.h"
#include "databank/services/ServiceBase.h"
#include "databank/services/ServiceProvider.h"
#include "databank/services/UpdateProxy.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Subscription.h"
#include "engine/core/World.h"

namespace ZelvoGames::Internal::DataBank {

template <class T>
class Service : public ServiceBase {
 public:
  ~Service() override {
    if (engine::Node* node = m_proxyNode.Get())
      if (engine::World* world = node->world()) world->Destroy(*node);
  }

  // The enabling step (see above). An override must call this one.
  void OnEnabled() override {
    static_assert(std::is_base_of_v<IService, T>, "a service type must derive from IService");
    T* self = dynamic_cast<T*>(this);
    if (!self) {
      engine::Log::Error(
          "service asset \"{}\" cannot be registered as the service {}, because it is not one: derive its "
          "class from {} (or register it under a type it is)",
          name(), FullServiceName(), FullServiceName());
      return;
    }
    if (!m_proxyNode.Get()) {
      anySceneLoaded = false;
      if (engine::Engine::HasCurrent()) {
        engine::Engine& engine = engine::Engine::Current();
        m_sceneLoaded =
            engine.scenes().OnSceneLoaded([this, &engine](int) { OnAnySceneLoaded(engine.world()); });
      } else {
        engine::Log::Warning(
            "service asset \"{}\" was enabled while no engine runs, so it will not start: enable it after "
            "the engine is constructed",
            name());
      }
    }
    ServiceProvider<T>::Set(self);
  }

  // Set once the first scene load after enabling has started the service.
  bool AnySceneLoaded() const { return anySceneLoaded; }
  // The node with the service's UpdateProxy; null before the service has started.
  engine::Node* ProxyNode() const { return m_proxyNode.Get(); }

  // T's full type name, which the proxy node is named after.
  static std::string FullServiceName() {
    if constexpr (requires { std::string_view(T::FullTypeName()); }) {
      return std::string(T::FullTypeName());
    } else {
      std::string name = DemangledTypeName(typeid(T));
      for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1))
        name.replace(at, 2, ".");
      return name;
    }
  }

 protected:
  explicit Service(std::string name) : ServiceBase(std::move(name)) {}

  // Called once, at the first scene load after enabling, when the proxy is in place.
  virtual void OnStart() = 0;
  // Called once per frame and once per physics step from then on.
  virtual void OnUpdate() = 0;
  virtual void OnFixedUpdate() = 0;

  bool anySceneLoaded = false;

 private:
  void OnAnySceneLoaded(engine::World& world) {
    if (anySceneLoaded) return;
    const std::string nodeName = FullServiceName();
    engine::Node& node = world.CreateNode(nodeName);
    node.KeepAcrossSceneLoads();
    auto& proxy = node.AddComponent<UpdateProxy>();
    // With this asset as their target the callbacks stop the moment it is destroyed.
    proxy.OnUpdate.Add(
        *this, [this] { OnUpdate(); }, nodeName + ".OnUpdate");
    proxy.OnFixedUpdate.Add(
        *this, [this] { OnFixedUpdate(); }, nodeName + ".OnFixedUpdate");
    m_proxyNode = &node;
    anySceneLoaded = true;
    // Later loads would find the flag set and do nothing; letting go of the subscription now also
    // keeps this asset from reaching into an engine that ends before it. (The scene manager calls
    // a copy of its listeners, so releasing ours here is safe.)
    m_sceneLoaded.Reset();
    OnStart();
  }

  engine::Subscription m_sceneLoaded;
  engine::Handle<engine::Node> m_proxyNode;
};

}  // namespace ZelvoGames::Internal::DataBank
