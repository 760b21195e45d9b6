#pragma once
// A preference store that tells someone after every change it passes on to the store it wraps: a set, a
// delete or a checkpoint. The browser build uses it to copy the saved-data folder to the browser's storage
// after each write, since files written there live only in the page's memory until copied.
#include <functional>
#include <memory>
#include <string>

#include "engine/prefs/preference_store.h"

namespace engine {

class WriteNotifyingStore final : public PreferenceStore {
 public:
  // `afterWrite` runs after the wrapped store has taken the change (on the main thread, like every call here).
  WriteNotifyingStore(std::shared_ptr<PreferenceStore> inner, std::function<void()> afterWrite);

  int GetInt(const std::string& key, int defaultValue = 0) const override;
  void SetInt(const std::string& key, int value) override;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
  void SetFloat(const std::string& key, float value) override;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
  void SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) const override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  void Save() override;
  void Checkpoint() override;
  void BeginChanges() override;
  void EndChanges() override;
  bool HasUnsavedChanges() const override;
  bool RetryUnsaved() override;

 private:
  std::shared_ptr<PreferenceStore> m_inner;
  std::function<void()> m_afterWrite;
};

}  // namespace engine
