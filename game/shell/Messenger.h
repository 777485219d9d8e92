#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/shell/Callback.h"
#include "game/shell/EventKey.h"

namespace game::messenger {

// Raised by AddListener/RemoveListener when the signatures disagree.
class ListenerException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raised to the broadcaster when the listeners have another signature.
class BroadcastException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One listener on the bus, held by whoever registered it: destroying it (or
// Reset) removes exactly that listener. Move-only, so each registration has
// one holder and is removed once.
class Subscription {
 public:
  Subscription() = default;
  Subscription(Subscription&& other) noexcept : remove_(std::exchange(other.remove_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      remove_ = std::exchange(other.remove_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  // Removes the listener now; later calls do nothing.
  void Reset();
  bool Active() const { return static_cast<bool>(remove_); }

 private:
  friend class Messenger;
  explicit Subscription(std::function<void()> remove) : remove_(std::move(remove)) {}

  std::function<void()> remove_;
};

// The listeners of one owner, removed together (in the order they were
// added) by Clear or by the owner's destruction.
class Subscriptions {
 public:
  template <class Owner, class... Payload, class... Args>
  Subscriptions& Add(const EventKey<Payload...>& key, Owner* owner, void (Owner::*method)(Args...));

  void Clear() {
    for (Subscription& subscription : held_) subscription.Reset();
    held_.clear();
  }
  bool empty() const { return held_.empty(); }

 private:
  std::vector<Subscription> held_;
};

// The process-wide event bus: a synchronous publish/subscribe table keyed by
// event name. Every entry holds listeners of one signature. A broadcast calls
// the listeners registered when it began, in the order they were added. A
// listener whose engine-object owner was destroyed without removing it is
// skipped, and dropped from the table by the next broadcast of its event.
class Messenger {
  template <class...>
  struct TypeList {};

 public:
  static void AddListener(const std::string& eventType, const Callback<>& handler) { Add(eventType, handler); }
  template <class T>
  static void AddListener(const std::string& eventType, const Callback<T>& handler) { Add(eventType, handler); }

  // Shorthands: Messenger::AddListener(EventType::X, this, &Me::OnX).
  template <class Owner>
  static void AddListener(const std::string& eventType, Owner* owner, void (Owner::*method)()) {
    Add(eventType, Callback<>::Of(owner, method));
  }
  template <class Owner, class T>
  static void AddListener(const std::string& eventType, Owner* owner, void (Owner::*method)(T)) {
    Add(eventType, Callback<T>::Of(owner, method));
  }

  // Registers the listener and hands back the registration that removes it.
  // The method takes exactly the event's payload, or the call does not build.
  template <class Owner, class... Payload, class... Args>
    requires std::is_same_v<TypeList<Payload...>, TypeList<Args...>>
  [[nodiscard]] static Subscription Subscribe(const EventKey<Payload...>& key, Owner* owner,
                                              void (Owner::*method)(Args...)) {
    Callback<Args...> handler = Callback<Args...>::Of(owner, method);
    Add(key.name(), handler);
    return Subscription([eventType = key.name(), handler] { Remove(eventType, handler); });
  }

  // Broadcasts through a key: the argument must be of the payload's type.
  static void Broadcast(const EventKey<>& key) { Broadcast(key.name()); }
  template <class Payload, class Arg>
    requires std::is_same_v<Payload, Arg>
  static void Broadcast(const EventKey<Payload>& key, Arg arg) {
    Broadcast<Payload>(key.name(), arg);
  }
  // What does not match the payload does not build (rather than reaching
  // the bus by name and failing there).
  template <class Owner, class... Payload, class... Args>
  static Subscription Subscribe(const EventKey<Payload...>& key, Owner* owner, void (Owner::*method)(Args...)) = delete;
  template <class Payload, class Arg>
  static void Broadcast(const EventKey<Payload>& key, Arg arg) = delete;
  template <class Arg>
  static void Broadcast(const EventKey<>& key, Arg arg) = delete;
  template <class Payload>
  static void Broadcast(const EventKey<Payload>& key) = delete;

  static void RemoveListener(const std::string& eventType, const Callback<>& handler) { Remove(eventType, handler); }
  template <class T>
  static void RemoveListener(const std::string& eventType, const Callback<T>& handler) { Remove(eventType, handler); }
  template <class Owner>
  static void RemoveListener(const std::string& eventType, Owner* owner, void (Owner::*method)()) {
    Remove(eventType, Callback<>::Of(owner, method));
  }
  template <class Owner, class T>
  static void RemoveListener(const std::string& eventType, Owner* owner, void (Owner::*method)(T)) {
    Remove(eventType, Callback<T>::Of(owner, method));
  }

  static void Broadcast(const std::string& eventType);

  template <class T>
  static void Broadcast(const std::string& eventType, T arg) {
    Observe(eventType);
    engine::Log::Info({"<color=blue>", eventType, "</color>"});
    Entry* entry = FindLive(eventType);
    if (!entry) {
      engine::Log::Warn({"no handler for:", eventType});
      return;
    }
    engine::Log::Info({"broadcast:", entry->TypeName()});
    auto* typed = dynamic_cast<TypedEntry<T>*>(entry);
    if (!typed) SignatureError(eventType);
    std::shared_ptr<const std::vector<Callback<T>>> snapshot = typed->listeners;
    Dispatch([&] {
      for (const Callback<T>& listener : *snapshot) listener(arg);
    });
  }

  // Sees the name of every broadcast before its listeners run (the script
  // driver's `until`); pass nullptr to stop observing.
  static void SetObserver(std::function<void(const std::string&)> observer);

  // Number of listeners registered for the name (0 when it has no entry),
  // dead ones included until a broadcast drops them.
  static int ListenerCount(const std::string& eventType);
  static bool HasEntry(const std::string& eventType);
  // Empties the table. Tests only: the game never clears it.
  static void ResetForTests();

 private:
  struct Entry {
    virtual ~Entry() = default;
    virtual const std::string& TypeName() const = 0;
    virtual int Count() const = 0;
    // Drops the listeners whose owner is destroyed.
    virtual void PruneDead() = 0;
  };

  // Listeners are kept copy-on-write: a broadcast holds the list it started
  // with, so adding or removing during it only changes later broadcasts.
  template <class... Args>
  struct TypedEntry : Entry {
    std::shared_ptr<const std::vector<Callback<Args...>>> listeners =
        std::make_shared<const std::vector<Callback<Args...>>>();
    const std::string& TypeName() const override {
      static const std::string name = CallbackTypeName<Args...>();  // logged at every broadcast
      return name;
    }
    int Count() const override { return static_cast<int>(listeners->size()); }
    void PruneDead() override {
      const auto& current = *listeners;
      if (std::all_of(current.begin(), current.end(), [](const auto& listener) { return listener.Alive(); })) return;
      auto next = std::make_shared<std::vector<Callback<Args...>>>();
      for (const auto& listener : current) {
        if (listener.Alive()) next->push_back(listener);
      }
      listeners = std::move(next);
    }
  };

  template <class... Args>
  static void Add(const std::string& eventType, const Callback<Args...>& handler) {
    auto& table = Table();
    auto it = table.find(eventType);
    if (it == table.end()) it = table.emplace(eventType, std::make_unique<TypedEntry<Args...>>()).first;
    auto* typed = dynamic_cast<TypedEntry<Args...>*>(it->second.get());
    if (!typed) {
      throw ListenerException("Attempting to add listener with inconsistent signature for event type " +
                              eventType + ". Current listeners have type " + it->second->TypeName() +
                              " and listener being added has type " + CallbackTypeName<Args...>());
    }
    auto next = std::make_shared<std::vector<Callback<Args...>>>(*typed->listeners);
    next->push_back(handler);
    typed->listeners = std::move(next);
  }

  template <class... Args>
  static void Remove(const std::string& eventType, const Callback<Args...>& handler) {
    auto& table = Table();
    auto it = table.find(eventType);
    if (it == table.end()) return;
    if (it->second->Count() == 0) {
      throw ListenerException("Attempting to remove listener with for event type \"" + eventType +
                              "\" but current listener is null.");
    }
    auto* typed = dynamic_cast<TypedEntry<Args...>*>(it->second.get());
    if (!typed) {
      throw ListenerException("Attempting to remove listener with inconsistent signature for event type " +
                              eventType + ". Current listeners have type " + it->second->TypeName() +
                              " and listener being removed has type " + CallbackTypeName<Args...>());
    }
    const auto& current = *typed->listeners;
    for (auto i = current.size(); i-- > 0;) {
      if (current[i] == handler) {
        auto next = std::make_shared<std::vector<Callback<Args...>>>(current);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        typed->listeners = std::move(next);
        break;
      }
    }
    if (typed->listeners->empty()) table.erase(it);
  }

  static std::map<std::string, std::unique_ptr<Entry>>& Table();
  static Entry* Find(const std::string& eventType);
  // Find, after dropping the entry's dead listeners; an entry left empty is
  // removed, as if its last listener had been.
  static Entry* FindLive(const std::string& eventType);
  static void Observe(const std::string& eventType);
  [[noreturn]] static void SignatureError(const std::string& eventType);
  // Runs the listener loop; an error raised by a listener ends this
  // broadcast, is logged, and does not reach the broadcaster.
  template <class Loop>
  static void Dispatch(Loop&& loop) {
    try {
      loop();
    } catch (const std::exception& error) {
      engine::Log::Error(std::string("broadcast error:") + error.what());
    } catch (...) {
      engine::Log::Error("broadcast error:unknown error");
    }
  }
};

template <class Owner, class... Payload, class... Args>
Subscriptions& Subscriptions::Add(const EventKey<Payload...>& key, Owner* owner, void (Owner::*method)(Args...)) {
  held_.push_back(Messenger::Subscribe(key, owner, method));
  return *this;
}

}  // namespace game::messenger
