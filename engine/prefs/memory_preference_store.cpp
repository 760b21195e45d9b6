/*
 * Keeps preferences in a map of values that remember their type. The typed getters share one
 * lookup, while a setter replaces the whole entry, type included.
 */
#include "engine/prefs/memory_preference_store.h"

namespace engine {

template <typename T>
T MemoryPreferenceStore::Get(const std::string& key, const T& defaultValue) const {
  // Uses find because operator[] would insert the key, and HasKey would then report it.
  auto found = m_values.find(key);
  if (found == m_values.end()) return defaultValue;
  // Null when the entry holds another type: after SetInt("a", 5), GetFloat("a", 1.5f) returns 1.5
  // instead of converting the 5.
  const T* value = std::get_if<T>(&found->second);
  return value ? *value : defaultValue;
}

int MemoryPreferenceStore::GetInt(const std::string& key, int defaultValue) const {
  return Get<int>(key, defaultValue);
}

void MemoryPreferenceStore::SetInt(const std::string& key, int value) { m_values[key] = value; }

float MemoryPreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
  return Get<float>(key, defaultValue);
}

void MemoryPreferenceStore::SetFloat(const std::string& key, float value) { m_values[key] = value; }

std::string MemoryPreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
  return Get<std::string>(key, defaultValue);
}

void MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) { m_values[key] = value; }

bool MemoryPreferenceStore::HasKey(const std::string& key) const { return m_values.contains(key); }

void MemoryPreferenceStore::DeleteKey(const std::string& key) { m_values.erase(key); }

void MemoryPreferenceStore::DeleteAll() { m_values.clear(); }

}  // namespace engine
