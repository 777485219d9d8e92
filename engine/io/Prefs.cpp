/*
 * Routes every static preference call to one process-wide backend, and implements the in-memory
 * backend that serves until another is installed. Setters wrap their argument in a PrefValue and
 * pass it straight on; getters fetch the stored variant and fall back to the default unless it
 * holds the type asked for. Batches share one depth count, so the backend sees a single begin and
 * a single commit or rollback however deeply they nest.
 */
#include "engine/io/Prefs.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace engine {
namespace {

// Built on first call, so other files' static initialisers can already use it. Never null, because
// SetBackend turns null into a MemoryPrefs.
std::unique_ptr<PrefsBackend>& Installed() {
  static std::unique_ptr<PrefsBackend> backend = std::make_unique<MemoryPrefs>();
  return backend;
}

// The open batches on the installed backend.
struct BatchState {
  int depth = 0;          // batches open; the backend sees only the outermost
  bool doomed = false;    // one was left by an exception: roll back at the end
  int generation = 0;     // counts backends installed, so a batch of a replaced one ends quietly
};

BatchState& Batches() {
  static BatchState state;
  return state;
}

[[maybe_unused]] const bool kReset = ProcessState::OnReset([] { Prefs::SetBackend(std::make_unique<MemoryPrefs>()); });

// Types must match exactly, with no conversion: after SetInt("volume", 3), GetFloat("volume",
// 1.0f) gives 1.0f.
template <class T>
T Typed(const std::string& key, const T& defaultValue) {
  std::optional<PrefValue> value = Installed()->Get(key);
  if (!value) return defaultValue;
  if (const T* typed = std::get_if<T>(&*value)) return *typed;
  return defaultValue;
}

}  // namespace

MemoryPrefs::MemoryPrefs(std::string whyNotSaved) : whyNotSaved_(std::move(whyNotSaved)) {}

std::string MemoryPrefs::WhyNotSaved() const {
  return whyNotSaved_.empty() ? "the preferences are kept in memory only" : whyNotSaved_;
}

std::optional<PrefValue> MemoryPrefs::Get(const std::string& key) const {
  auto it = std::lower_bound(values_.begin(), values_.end(), key,
                             [](const auto& entry, const std::string& k) { return entry.first < k; });
  if (it == values_.end() || it->first != key) return std::nullopt;
  return it->second;
}

void MemoryPrefs::Set(const std::string& key, const PrefValue& value) {
  auto it = std::lower_bound(values_.begin(), values_.end(), key,
                             [](const auto& entry, const std::string& k) { return entry.first < k; });
  if (it != values_.end() && it->first == key) {
    it->second = value;
  } else {
    // The search stopped at the first key not below the new one, so inserting there keeps the
    // order that later searches need: "b" lands between "a" and "c".
    values_.insert(it, {key, value});
  }
}

void MemoryPrefs::Delete(const std::string& key) {
  values_.erase(std::remove_if(values_.begin(), values_.end(), [&](const auto& e) { return e.first == key; }),
                values_.end());
}

void MemoryPrefs::DeleteAll() { values_.clear(); }

std::vector<std::pair<std::string, PrefValue>> MemoryPrefs::All() const { return values_; }

void MemoryPrefs::BeginBatch() { beforeBatch_ = values_; }

bool MemoryPrefs::CommitBatch() {
  beforeBatch_.reset();
  return true;
}

void MemoryPrefs::RollbackBatch() {
  // The optional tells a batch begun on an empty store, which is restored to empty, from no batch
  // at all, which leaves the values alone.
  if (beforeBatch_) values_ = std::move(*beforeBatch_);
  beforeBatch_.reset();
}

Prefs::Batch::Batch() : uncaught_(std::uncaught_exceptions()), generation_(Batches().generation) {
  if (Batches().depth++ == 0) Installed()->BeginBatch();
}

Prefs::Batch::~Batch() {
  BatchState& state = Batches();
  // Must come before the count is touched: SetBackend set it to 0, and an old batch would take it
  // to -1.
  if (generation_ != state.generation) return;  // SetBackend already rolled it back
  // A batch opened by a destructor during unwinding starts with a count of 1 and still commits if
  // it ends at 1. The mark outlives an inner batch, so the outermost rolls back even when the
  // exception was caught in between.
  if (std::uncaught_exceptions() > uncaught_) state.doomed = true;
  if (--state.depth > 0) return;
  if (state.doomed) {
    Log::Warn("prefs: a batch was left by an exception; none of its changes is kept");
    Installed()->RollbackBatch();
  } else {
    Installed()->CommitBatch();
  }
  state.doomed = false;
}

bool Prefs::InBatch() { return Batches().depth > 0; }

void Prefs::SetBackend(std::unique_ptr<PrefsBackend> backend) {
  BatchState& state = Batches();
  if (state.depth > 0) {
    Log::Error("prefs: the backend was replaced inside a batch; the batch's changes are rolled back");
    Installed()->RollbackBatch();
  }
  // The old backend has to be rolled back before this line, which forgets that a batch was open.
  state = BatchState{0, false, state.generation + 1};
  Installed() = backend ? std::move(backend) : std::make_unique<MemoryPrefs>();
}

PrefsBackend& Prefs::Backend() { return *Installed(); }

PrefsHealth Prefs::Health() { return Installed()->Health(); }

bool Prefs::HasKey(const std::string& key) { return Installed()->Get(key).has_value(); }
int Prefs::GetInt(const std::string& key, int defaultValue) { return Typed<int>(key, defaultValue); }
float Prefs::GetFloat(const std::string& key, float defaultValue) { return Typed<float>(key, defaultValue); }
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Typed<std::string>(key, defaultValue);
}
void Prefs::SetInt(const std::string& key, int value) { Installed()->Set(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { Installed()->Set(key, value); }
void Prefs::SetString(const std::string& key, const std::string& value) { Installed()->Set(key, value); }
void Prefs::DeleteKey(const std::string& key) { Installed()->Delete(key); }
void Prefs::DeleteAll() { Installed()->DeleteAll(); }

}  // namespace engine
