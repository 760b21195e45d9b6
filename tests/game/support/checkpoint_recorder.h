#pragma once
// A preference store that forwards everything to another one and notes, at each Checkpoint, what a probe reads
// at that moment: shows that the game marks its moments that matter after, not before, the values they protect.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/preference_store.h"

namespace corvane_test {

class CheckpointRecorder final : public engine::PreferenceStore {
 public:
  CheckpointRecorder(std::shared_ptr<engine::PreferenceStore> inner, std::function<std::string()> probe)
      : m_inner(std::move(inner)), m_probe(std::move(probe)) {}

  int GetInt(const std::string& key, int defaultValue) const override { return m_inner->GetInt(key, defaultValue); }
  void SetInt(const std::string& key, int value) override { m_inner->SetInt(key, value); }
  float GetFloat(const std::string& key, float defaultValue) const override {
    return m_inner->GetFloat(key, defaultValue);
  }
  void SetFloat(const std::string& key, float value) override { m_inner->SetFloat(key, value); }
  std::string GetString(const std::string& key, const std::string& defaultValue) const override {
    return m_inner->GetString(key, defaultValue);
  }
  void SetString(const std::string& key, const std::string& value) override { m_inner->SetString(key, value); }
  bool HasKey(const std::string& key) const override { return m_inner->HasKey(key); }
  void DeleteKey(const std::string& key) override { m_inner->DeleteKey(key); }
  void DeleteAll() override { m_inner->DeleteAll(); }
  void Save() override { m_inner->Save(); }
  void Checkpoint() override {
    Checkpoints.push_back(m_probe());
    m_inner->Checkpoint();
  }

  std::vector<std::string> Checkpoints;  // what the probe read at each checkpoint, in order

 private:
  std::shared_ptr<engine::PreferenceStore> m_inner;
  std::function<std::string()> m_probe;
};

}  // namespace corvane_test
