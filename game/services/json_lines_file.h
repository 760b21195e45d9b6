#pragma once
// An append-only file of JSON values, one a line: what a local service backend would have sent. Written on the
// main thread; each line is flushed as it is written, so a killed process keeps every line before the kill.
#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace Corvane::Integration {

class JsonLinesFile {
 public:
  explicit JsonLinesFile(std::filesystem::path path) : m_path(std::move(path)) {}
  ~JsonLinesFile();
  JsonLinesFile(const JsonLinesFile&) = delete;
  JsonLinesFile& operator=(const JsonLinesFile&) = delete;

  // Opens the file (and its folder) at the first line. A file that cannot be written is reported once; its
  // lines are then dropped, and the game goes on.
  void Append(const nlohmann::ordered_json& value);
  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
  std::FILE* m_file = nullptr;
  bool m_failed = false;
};

}  // namespace Corvane::Integration
