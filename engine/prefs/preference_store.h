#pragma once
// Values by key that outlast a run: options, progress, flags.
#include <string>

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
};

}  // namespace engine
