#pragma once
// A preference store that lives only as long as the process: for tests, and the fallback when no file can be used.
#include <map>
#include <string>
#include <variant>

#include "engine/prefs/preference_store.h"

namespace engine {

class MemoryPreferenceStore final : public PreferenceStore {
 public:
  int GetInt(const std::string& key, int defaultValue = 0) const override;
  void SetInt(const std::string& key, int value) override;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
  void SetFloat(const std::string& key, float value) override;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
  void SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) const override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;

  // The number of keys held.
  size_t Count() const { return m_values.size(); }

 private:
  using Value = std::variant<int, float, std::string>;

  template <typename T>
  T Get(const std::string& key, const T& defaultValue) const;

  std::map<std::string, Value, std::less<>> m_values;
};

}  // namespace engine
