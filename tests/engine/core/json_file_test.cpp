// The one bounded file read and the one limited JSON parse that every reader of outside files goes through.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/file_text.h"
#include "engine/core/json_parse.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The text is 2 * depth bytes long: a depth of 2 gives [[]].
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(ParseJson, RefusesWhatIsPastItsLimitsAndPlacesSyntaxErrors) {
  // The string cases count their quotes: 998 + 2 = 1000 bytes just fits, 999 + 2 = 1001 does not.
  // The 100000 levels make a text of 200007 bytes, which gets the size message although it is too
  // deep as well. The text that is cut short has 7 characters on its second line, so the error is
  // placed at column 8.
  const JsonLimits limits{1000, 8};
  struct Case {
    const char* name;
    std::string text;
    const char* failure;  // empty: parses
  } cases[] = {
      {"at the depth limit", Nested(8), ""},
      {"one level past it", Nested(9), "nested deeper than 8 levels"},
      {"far past it", "{\"a\": " + Nested(100000) + "}", ""},  // refused by size first
      {"at the size limit", "\"" + std::string(998, 'x') + "\"", ""},
      {"one byte past it", "\"" + std::string(999, 'x') + "\"", "larger than 1000 bytes, the most it may hold"},
      {"cut short on the second line", "{\"a\":\n  [1, 2", "not valid JSON (line 2, column 8)"},
      {"empty", "", "not valid JSON (line 1, column 1)"},
      {"a number too large for a double", "[1e999]", "not valid JSON (a number out of range)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JsonParseFailure failure;
    std::optional<nlohmann::json> parsed = ParseJson(c.text, limits, failure);
    // An empty failure means success only for a text within the size limit; the oversized nested
    // case is sorted out by the next branch.
    if (std::string(c.failure).empty() && c.text.size() <= limits.maxBytes) {
      EXPECT_TRUE(parsed.has_value()) << failure.message;
    } else if (std::string(c.failure).empty()) {
      EXPECT_FALSE(parsed.has_value());
      EXPECT_EQ(failure.message, "larger than 1000 bytes, the most it may hold");
    } else {
      EXPECT_FALSE(parsed.has_value());
      EXPECT_EQ(failure.message, c.failure);
    }
  }
}

TEST(ParseJson, ADeepDocumentWithinTheSizeIsRefusedWithoutBuildingIt) {
  JsonParseFailure failure;
  // The 400000 bytes fit into 1 << 20 = 1048576, so only the depth can be the reason for refusal.
  // A value this deep could exhaust the stack if it were built or destroyed recursively.
  EXPECT_FALSE(ParseJson(Nested(200000), JsonLimits{1 << 20, 64}, failure));
  EXPECT_EQ(failure.message, "nested deeper than 64 levels");
}

TEST(ParseJson, ALongArrayOfObjectsKeepsEveryObjectInOrder) {
  std::string text = "[";
  // The comma goes before each object but the first. With it an object takes at most 17 bytes, so
  // the text stays below 850 KB and well within the 16 MiB limit used below.
  for (int i = 0; i < 50000; ++i) text += (i ? "," : "") + std::string("{\"frame\": ") + std::to_string(i) + "}";
  text += "]";
  JsonParseFailure failure;
  std::optional<nlohmann::json> parsed = ParseJson(text, JsonLimits{16 << 20, 8}, failure);
  ASSERT_TRUE(parsed) << failure.message;
  ASSERT_EQ(parsed->size(), 50000u);
  EXPECT_EQ((*parsed)[49999]["frame"], 49999);
}

// Gives each test an empty temporary folder of its own and removes it with its contents
// afterwards.
class FileTextTest : public ::testing::Test {
 protected:
  FileTextTest() {
    std::string pattern = (fs::temp_directory_path() / "duel-file-text-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so pattern holds the real path only after
    // this call.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    m_dir = pattern;
  }
  // remove_all deletes a symbolic link itself and not its target, so the link to /dev/zero does
  // not reach the device.
  ~FileTextTest() override { fs::remove_all(m_dir); }
  fs::path m_dir;
};

TEST_F(FileTextTest, ReadsOnlyARegularFileWithinTheLimit) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    FileTextError error;
    const char* message;
  } cases[] = {
      {"a small file", [](const fs::path& f) { std::ofstream(f) << "{}"; }, FileTextError::None, ""},
      {"a link to a small file",
       [](const fs::path& f) {
         std::ofstream(f.string() + ".target") << "{}";
         fs::create_symlink(f.string() + ".target", f);
       },
       FileTextError::None, ""},
      {"nothing there", [](const fs::path&) {}, FileTextError::Missing, "does not exist"},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }, FileTextError::Folder,
       "is a folder, not a file"},
      {"an endless device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, FileTextError::NotRegular,
       "is not a regular file"},
      {"a pipe without a writer", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
       FileTextError::NotRegular, "is not a regular file"},
      {"one byte too many", [](const fs::path& f) { std::ofstream(f) << std::string(11, 'x'); },
       FileTextError::TooLarge, "is larger than 10 bytes, the most it may hold"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new name for each case, so that none finds what an earlier one made.
    const fs::path file = m_dir / ("case" + std::to_string(n++));
    c.make(file);
    // The device and the pipe have to be refused by their kind: /dev/zero never comes to an end,
    // and an ordinary open of a pipe for reading waits until a writer appears.
    FileTextResult read = ReadFileText(file, 10);
    EXPECT_EQ(read.error, c.error);
    EXPECT_EQ(read.message, c.message);
    // The text is present exactly when there is no error, so a refused file yields no partial
    // content.
    EXPECT_EQ(read.text.has_value(), c.error == FileTextError::None);
    if (read.text) {
      EXPECT_EQ(*read.text, "{}");
    }
  }
}

}  // namespace
}  // namespace engine
