/*
 * Keeps a table from event name to listeners and calls the listeners of one event in turn,
 * synchronously, on the caller's stack. A broadcast first tells the observer, then drops listeners
 * whose owners are gone, checks that the signature matches, and runs over a snapshot of the list.
 * A subscription undoes its registration through the closure it was given.
 */
#include "game/shell/Messenger.h"

#include "engine/core/ProcessState.h"

namespace game::messenger {
namespace {

[[maybe_unused]] const bool kReset = engine::ProcessState::OnReset([] { Messenger::ResetForTests(); });

}  // namespace

// A function-local static is built on first use, so static initialisers in other files can reach
// the table in any order.
std::map<std::string, std::unique_ptr<Messenger::Entry>>& Messenger::Table() {
  static std::map<std::string, std::unique_ptr<Entry>> eventTable;
  return eventTable;
}

Messenger::Entry* Messenger::Find(const std::string& eventType) {
  auto& table = Table();
  auto it = table.find(eventType);
  return it == table.end() ? nullptr : it->second.get();
}

Messenger::Entry* Messenger::FindLive(const std::string& eventType) {
  auto& table = Table();
  auto it = table.find(eventType);
  if (it == table.end()) return nullptr;
  it->second->PruneDead();
  if (it->second->Count() > 0) return it->second.get();
  table.erase(it);
  return nullptr;
}

void Messenger::SignatureError(const std::string& eventType) {
  engine::Log::Error("Signature error:" + eventType);
  throw BroadcastException("Broadcasting message \"" + eventType +
                           "\" but listeners have a different signature than the broadcaster.");
}

namespace {
std::function<void(const std::string&)>& Observer() {
  static std::function<void(const std::string&)> observer;
  return observer;
}
}  // namespace

void Subscription::Reset() {
  if (!remove_) return;
  // Emptied before the call, so a Reset reached again from inside the removal finds nothing to do.
  const std::function<void()> remove = std::exchange(remove_, nullptr);
  // A holder may be destroyed during unwinding: a listener error is logged,
  // never thrown from here.
  try {
    remove();
  } catch (const std::exception& error) {
    engine::Log::Error(error.what());
  }
}

void Messenger::SetObserver(std::function<void(const std::string&)> observer) { Observer() = std::move(observer); }

void Messenger::Observe(const std::string& eventType) {
  if (Observer()) Observer()(eventType);
}

void Messenger::Broadcast(const std::string& eventType) {
  Observe(eventType);
  Entry* entry = FindLive(eventType);
  if (!entry) {
    engine::Log::Warn("no handler for:" + eventType);
    return;
  }
  auto* typed = dynamic_cast<TypedEntry<>*>(entry);
  // Raised outside Dispatch, so it reaches the broadcaster, while an error from a listener is only
  // logged.
  if (!typed) SignatureError(eventType);
  // Holding the shared list keeps it alive when a listener removes the last registration, which
  // erases the entry and leaves `typed` dangling.
  std::shared_ptr<const std::vector<Callback<>>> snapshot = typed->listeners;
  Dispatch([&] {
    for (const Callback<>& listener : *snapshot) listener();
  });
}

int Messenger::ListenerCount(const std::string& eventType) {
  Entry* entry = Find(eventType);
  return entry ? entry->Count() : 0;
}

bool Messenger::HasEntry(const std::string& eventType) { return Find(eventType) != nullptr; }

void Messenger::ResetForTests() { Table().clear(); }

}  // namespace game::messenger
