#pragma once
// Values by key that outlast a run: options, progress, flags.
#include <memory>
#include <string>
#include <utility>

namespace engine {

// Each key holds one value of one kind: an integer, a float or a string. A set replaces whatever the key held,
// whatever its kind. A get for a kind other than the stored one answers the caller's default exactly as if the key
// were absent, so an option never reads a value that was written as something else.
//
// Every get and set goes straight to the backing store with no cache of its own: a get always sees the latest set,
// from whichever part of the game it came. Getters never fail; a store that cannot read answers the default.
// Booleans are kept by callers as the integers 1 and 0.
//
// Main thread only.
class PreferenceStore {
 public:
  virtual ~PreferenceStore();

  virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
  virtual void SetInt(const std::string& key, int value) = 0;

  virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) const = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;

  virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;

  // True when the key holds a value of any kind.
  virtual bool HasKey(const std::string& key) const = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;

  // Stores write through on every set, so there is nothing left to flush; kept for callers that save at their own
  // moments.
  virtual void Save() {}

  // Marks a moment whose sets must survive a crash or a power cut (a level completed, coins spent, a reward
  // collected): a store with a file makes everything so far durable and keeps a backup. That costs file syncs, which
  // such a store may finish after returning (see its own notes); never call it per frame. The default, for stores
  // without a file, does nothing.
  virtual void Checkpoint() {}

  // Between BeginChanges() and the matching EndChanges() the sets and deletes form one change that a store with a
  // file keeps all or nothing: coins paid with the level they bought, a completed level with the chest progress it
  // earned. Every get sees them at once; they reach the file together at the outermost EndChanges(), so a crash
  // before it keeps none of them and one after keeps all. Groups nest. Use ChangeGroup rather than the pair.
  virtual void BeginChanges() {}
  virtual void EndChanges() {}

  // True while changes could not be written to the file (a full disk, a store locked by another process): they
  // are kept in memory, and every get sees them, until the store takes writes again.
  virtual bool HasUnsavedChanges() const { return false; }
  // Tries again at once to write what could not be written; true when nothing is left unsaved. A store also
  // tries again by itself, now and then, at later sets and at every checkpoint.
  virtual bool RetryUnsaved() { return true; }
};

// One group of changes kept all or nothing (see PreferenceStore::BeginChanges), for the length of a scope. It holds
// the store it began on, so the group ends there even if another store is installed meanwhile.
class ChangeGroup {
 public:
  explicit ChangeGroup(std::shared_ptr<PreferenceStore> store) : m_store(std::move(store)) {
    if (m_store) m_store->BeginChanges();
  }
  ~ChangeGroup() {
    if (m_store) m_store->EndChanges();
  }
  ChangeGroup(const ChangeGroup&) = delete;
  ChangeGroup& operator=(const ChangeGroup&) = delete;

 private:
  std::shared_ptr<PreferenceStore> m_store;
};

}  // namespace engine
