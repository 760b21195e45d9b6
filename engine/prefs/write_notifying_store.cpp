/*
 * Passes each call to the wrapped store and runs one callback after the calls that may change or
 * write data. Reads and BeginChanges skip the callback. It runs last, so it sees the wrapped
 * store's finished state, and it runs whether or not a value really changed.
 */
#include "engine/prefs/write_notifying_store.h"

#include <utility>

namespace engine {

// Neither argument is checked: `inner` must not be null, and `afterWrite` must hold a target,
// since calling an empty std::function throws.
WriteNotifyingStore::WriteNotifyingStore(std::shared_ptr<PreferenceStore> inner, std::function<void()> afterWrite)
    : m_inner(std::move(inner)), m_afterWrite(std::move(afterWrite)) {}

int WriteNotifyingStore::GetInt(const std::string& key, int defaultValue) const {
  return m_inner->GetInt(key, defaultValue);
}
float WriteNotifyingStore::GetFloat(const std::string& key, float defaultValue) const {
  return m_inner->GetFloat(key, defaultValue);
}
std::string WriteNotifyingStore::GetString(const std::string& key, const std::string& defaultValue) const {
  return m_inner->GetString(key, defaultValue);
}
bool WriteNotifyingStore::HasKey(const std::string& key) const { return m_inner->HasKey(key); }

void WriteNotifyingStore::SetInt(const std::string& key, int value) {
  m_inner->SetInt(key, value);
  m_afterWrite();
}
void WriteNotifyingStore::SetFloat(const std::string& key, float value) {
  m_inner->SetFloat(key, value);
  m_afterWrite();
}
void WriteNotifyingStore::SetString(const std::string& key, const std::string& value) {
  m_inner->SetString(key, value);
  m_afterWrite();
}
void WriteNotifyingStore::DeleteKey(const std::string& key) {
  m_inner->DeleteKey(key);
  m_afterWrite();
}
void WriteNotifyingStore::DeleteAll() {
  m_inner->DeleteAll();
  m_afterWrite();
}
void WriteNotifyingStore::Save() {
  m_inner->Save();
  m_afterWrite();
}
void WriteNotifyingStore::Checkpoint() {
  m_inner->Checkpoint();
  m_afterWrite();
}

// Setters between BeginChanges and EndChanges still run the callback one by one, because this
// class keeps no batch state.
void WriteNotifyingStore::BeginChanges() { m_inner->BeginChanges(); }
void WriteNotifyingStore::EndChanges() {
  m_inner->EndChanges();
  m_afterWrite();
}
bool WriteNotifyingStore::HasUnsavedChanges() const { return m_inner->HasUnsavedChanges(); }
bool WriteNotifyingStore::RetryUnsaved() {
  // Held in a local so the callback can run between the retry and the return; it runs on false
  // too.
  const bool saved = m_inner->RetryUnsaved();
  m_afterWrite();
  return saved;
}

}  // namespace engine
