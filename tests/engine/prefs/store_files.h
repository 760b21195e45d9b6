/*
 * Gives the store tests throwaway folders, raw access to file contents, log counts and a simulated
 * full disk. TempDir and FileSizeLimit undo their effect on destruction, so a test scopes them
 * around the stores it opens. The free functions keep no state.
 */
#pragma once
// Small file helpers shared by the preference store tests.
#include <stdlib.h>
#include <sys/resource.h>

#include <csignal>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine::test {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the X's in place, so it needs a writable string, which then holds the real
    // path.
    std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    // Gives the owner's rights back in case a test took them away, since removal needs them. The
    // error codes keep the destructor from throwing.
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_path, ignored);
  }
  // A copy would delete the same folder twice.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& Path() const { return m_path; }

 private:
  fs::path m_path;
};

// A file that cannot be opened reads as "".
inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const fs::path& path, const std::string& bytes, std::streamoff offset = -1) {
  // Without an offset the whole content is replaced. With one, the bytes overwrite an existing
  // file in place and the rest stays.
  if (offset < 0) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return;
  }
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(offset);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string RandomBytes(size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
  return bytes;
}

inline int CountOfType(const LogCapture& log, LogType type) {
  const auto& lines = log.Lines();
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [type](const LogLine& l) { return l.type == type; }));
}

// Names in the folder that start with prefix, sorted; "" lists everything.
inline std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
  }
  // Directory iteration has no defined order.
  std::sort(found.begin(), found.end());
  return found;
}

// Caps the size of files this process may grow, so the next write to disk fails as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error instead.
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_previous);
    rlimit limit = m_previous;
    // Lowers just the soft limit, which an unprivileged process may raise again up to the hard
    // one.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_previousHandler);
  }

 private:
  rlimit m_previous{};
  void (*m_previousHandler)(int);
};

}  // namespace engine::test
