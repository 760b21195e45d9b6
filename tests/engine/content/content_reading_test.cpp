// A content folder of a few hundred files is read on several threads; what comes out must not depend on that:
// every file's errors, in file order, and the same ids, as a reading of the files one by one would give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/asset_database.h"
#include "probe_types.h"

namespace engine {
namespace {

std::string Name(int i) {
  std::string n = std::to_string(i);
  return "defs/b" + std::string(3 - n.size(), '0') + n + ".json";
}

TEST(ContentReading, ManyFilesGiveEveryErrorInFileOrderWhateverThreadReadThem) {
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> expected;
  constexpr int kFiles = 240;
  // Given out of order: the loader sorts by name.
  for (int k = 0; k < kFiles; ++k) {
    int i = (k * 7) % kFiles;
    std::string id = "bullets/b" + std::to_string(i);
    std::string text = R"({"format": 1, "id": ")" + id + R"(", "type": "ProbeBullet"})";
    switch (i % 5) {
      case 1: text = R"({"format": 1, "id": ")" + id + R"(", "type": "ProbeBullet", "id": "x"})"; break;
      case 2: text.pop_back(); break;
      case 3: text = R"({"format": 1, "id": "bullets/shared", "type": "ProbeBullet"})"; break;
      default: break;
    }
    files.emplace_back(Name(i), text);
  }
  std::string firstShared;
  for (int i = 0; i < kFiles; ++i) {
    switch (i % 5) {
      case 1: expected.push_back(Name(i) + ": /id: duplicate key \"id\""); break;
      case 2: expected.push_back(Name(i) + ": /: not valid JSON"); break;
      case 3:
        if (firstShared.empty()) firstShared = Name(i);
        else expected.push_back(Name(i) + ": /id: duplicate id 'bullets/shared' (also in " + firstShared + ")");
        break;
      default: break;
    }
  }
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    ContentErrorList errors;
    auto db = AssetDatabase::LoadFiles(files, errors);
    std::vector<std::string> lines;
    for (const ContentError& e : errors) {
      std::string line = e.ToString();
      // The parser's own wording after the prefix is not what is checked here.
      if (size_t at = line.find("not valid JSON"); at != std::string::npos) line.resize(at + 14);
      if (size_t at = line.find("duplicate key \"id\""); at != std::string::npos) line.resize(at + 18);
      lines.push_back(line);
    }
    EXPECT_EQ(lines, expected);
    for (int i = 0; i < kFiles; i += 5)
      EXPECT_NE(db->FindDefinition("bullets/b" + std::to_string(i)), nullptr) << i;
    EXPECT_NE(db->FindDefinition("bullets/shared"), nullptr);
    EXPECT_EQ(db->FindDefinition("bullets/b2"), nullptr);
  }
}

}  // namespace
}  // namespace engine
