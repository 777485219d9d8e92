#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// A stored preference value: integer, float or string.
using PrefValue = std::variant<int, float, std::string>;

// Whether the changes made now reach the disk.
enum class PrefsHealth {
  Saving,       // every change is durable when its setter returns
  ReadOnly,     // the saved values are read; changes are kept in memory for this run
  WriteFailed,  // a change could not be stored: it and every later one are kept in memory for this run
  MemoryOnly,   // nothing saved could be read: every value lives in memory for this run
};

// Where preferences live. While Health() is Saving, every setter's change
// is durable when it returns, except inside a batch, whose changes become
// durable together at its end; otherwise changes are kept in memory, read
// back for the rest of the run, and lost at its end.
class PrefsBackend {
 public:
  virtual ~PrefsBackend() = default;

  virtual std::optional<PrefValue> Get(const std::string& key) const = 0;
  virtual void Set(const std::string& key, const PrefValue& value) = 0;
  virtual void Delete(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  // Every stored key with its value, ordered by key.
  virtual std::vector<std::pair<std::string, PrefValue>> All() const = 0;

  virtual PrefsHealth Health() const = 0;
  // Why changes are not saved, in one line naming the file or folder; empty
  // while Saving.
  virtual std::string WhyNotSaved() const = 0;
  // A transaction over the changes that follow, for Prefs::Batch, which
  // calls these for its outermost batch only (never nested). Reads inside
  // see the batch's own changes.
  virtual void BeginBatch() = 0;
  // Makes the batch's changes durable together. False, after an error line,
  // when that failed; then none of them is kept.
  virtual bool CommitBatch() = 0;
  // Forgets every change since BeginBatch.
  virtual void RollbackBatch() = 0;
};

// Preferences kept in memory only: unit tests and the fallback when no
// database can be had. Its health is MemoryOnly.
class MemoryPrefs final : public PrefsBackend {
 public:
  MemoryPrefs() = default;
  // A fallback that says why: `whyNotSaved` is what WhyNotSaved() answers.
  explicit MemoryPrefs(std::string whyNotSaved);

  std::optional<PrefValue> Get(const std::string& key) const override;
  void Set(const std::string& key, const PrefValue& value) override;
  void Delete(const std::string& key) override;
  void DeleteAll() override;
  std::vector<std::pair<std::string, PrefValue>> All() const override;
  PrefsHealth Health() const override { return PrefsHealth::MemoryOnly; }
  std::string WhyNotSaved() const override;
  void BeginBatch() override;
  bool CommitBatch() override;
  void RollbackBatch() override;

 private:
  std::vector<std::pair<std::string, PrefValue>> values_;  // sorted by key
  std::string whyNotSaved_;
  std::optional<std::vector<std::pair<std::string, PrefValue>>> beforeBatch_;  // values_ when the batch began
};

// The game's typed key-value preferences. A getter asked for a key that is
// absent, or that holds another type, returns its default.
class Prefs {
 public:
  // Changes that belong together, written as one transaction: begun when
  // constructed, committed when it goes out of scope, rolled back when it is
  // left by an exception. Batches nest: an inner one joins the outermost,
  // and one left by an exception rolls the whole outermost batch back.
  // Outside a batch every setter stays durable on its own.
  //
  //   { Prefs::Batch batch; Prefs::SetInt("a", 1); Prefs::SetInt("b", 2); }
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    int uncaught_;     // exceptions in flight when it began
    int generation_;   // the backend it began on (SetBackend moves on)
  };
  // Whether a batch is open.
  static bool InBatch();

  // Installs the backend; until one is set a MemoryPrefs serves. An open
  // batch on the old backend is rolled back, with an error line.
  static void SetBackend(std::unique_ptr<PrefsBackend> backend);
  static PrefsBackend& Backend();
  // The backend's health: whether the game's progress is being saved.
  static PrefsHealth Health();

  static bool HasKey(const std::string& key);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
};

}  // namespace engine
