#pragma once
// Files that a reader of outside data must refuse at once instead of reading: an endless device (behind a link),
// a pipe nobody writes, a folder and a file past the reader's size limit. Each case makes its file at the path
// given and names the words ReadFileText's message holds for it.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace duel_test {

struct UnreadableFileCase {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;
  const char* says;
};

// hugeBytes: more than the reader under test may read.
inline std::vector<UnreadableFileCase> UnreadableFileCases(size_t hugeBytes) {
  return {
      {"endless device through a link", [](const auto& f) { std::filesystem::create_symlink("/dev/zero", f); },
       "is not a regular file"},
      {"random device", [](const auto& f) { std::filesystem::create_symlink("/dev/urandom", f); },
       "is not a regular file"},
      {"pipe without a writer", [](const auto& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }, "is not a regular file"},
      {"folder", [](const auto& f) { std::filesystem::create_directory(f); }, "is a folder, not a file"},
      {"huge", [hugeBytes](const auto& f) { std::ofstream(f) << std::string(hugeBytes, ' '); }, "is larger than"},
  };
}

}  // namespace duel_test
