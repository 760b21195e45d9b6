/*
 * Checks the on-disk cache of program binaries: a binary loads back only under the key and the
 * first line it was written with. SetFolder sets the folder and that first line for the whole
 * process and has to come before the other calls. Store and Load work on files, while Encode and
 * Decode handle the same contents as a string, which lets the damage test alter single bytes. A
 * file that can't be used gives a plain false.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/render/program_binary_cache.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kMagic = "test-program 1";
using engine::ProgramBinary;
using engine::ProgramBinaryCache;

// Returns equal contents on each call, which the tests rely on when they call it again to compare
// bytes or to learn the size.
ProgramBinary SomeBinary() {
  ProgramBinary b;
  b.format = 0x8741;
  // The cast wraps at 256: i = 37 gives 262, stored as 6.
  for (int i = 0; i < 300; ++i) b.bytes.push_back(uint8_t(i * 7 + 3));
  b.bytes[10] = '\n';  // binaries hold any byte, newlines and zeros too
  b.bytes[11] = 0;
  return b;
}

// The zero byte is added as a char, because a std::string built from a literal stops at the first
// zero and would lose the rest. Newlines and a zero inside the key must not confuse the file's
// layout.
const std::string kKey = std::string("Vendor\nRenderer\n4.5 (Core Profile)\n#version 330 core\nvoid main() {}") + '\0' +
                         "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }";

// Where line `n` (from 0) of `text` starts.
size_t LineStart(const std::string& text, int n) {
  // Each step moves just past the next newline: in "ab\ncd" with n = 1, find gives 2 and the
  // result is 3. The text needs at least n newlines, since npos + 1 wraps to 0 and the search
  // would start over.
  size_t pos = 0;
  for (int i = 0; i < n; ++i) pos = text.find('\n', pos) + 1;
  return pos;
}

class ProgramBinaryCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs going on at the same time apart, and the removal below clears
    // leftovers of an earlier process with the same id.
    m_dir = fs::temp_directory_path() / ("program-cache-test-" + std::to_string(::getpid()));
    fs::remove_all(m_dir);
    // Neither folder exists at this point, so the first successful Store has to create them.
    ProgramBinaryCache::SetFolder((m_dir / "programs").string(), kMagic);
  }
  void TearDown() override {
    // The setting outlives the fixture, so it is replaced before the folder is deleted.
    ProgramBinaryCache::SetFolder("", "");
    fs::remove_all(m_dir);
  }
  fs::path m_dir;
};

TEST_F(ProgramBinaryCacheTest, AStoredBinaryLoadsBackUnderItsKeyOnly) {
  ProgramBinary stored = SomeBinary(), loaded;
  EXPECT_FALSE(ProgramBinaryCache::Load(kKey, loaded)) << "nothing stored yet";
  ASSERT_TRUE(ProgramBinaryCache::Store(kKey, stored));
  ASSERT_TRUE(ProgramBinaryCache::Load(kKey, loaded));
  EXPECT_EQ(loaded.format, stored.format);
  EXPECT_EQ(loaded.bytes, stored.bytes);
  EXPECT_FALSE(ProgramBinaryCache::Load(kKey + " ", loaded)) << "another program or driver";
  // No temporary file is left beside the one written.
  int files = 0;
  for (const auto& entry : fs::directory_iterator(m_dir / "programs")) {
    EXPECT_EQ(entry.path().extension(), ".program");
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST_F(ProgramBinaryCacheTest, AFileOfAnotherKeyUnderTheSameNameIsNotUsed) {
  // As if two keys shared a hash: the file is found by name but holds the other key.
  std::string other = kKey + "with another fragment shader";
  // Store would name the file after `other`, so it is written by hand under the name for kKey. The
  // file is well formed, and just the key inside it can rule it out.
  fs::create_directories(m_dir / "programs");
  std::ofstream(ProgramBinaryCache::FilePath((m_dir / "programs").string(), kKey), std::ios::binary)
      << ProgramBinaryCache::Encode(other, SomeBinary());
  ProgramBinary loaded;
  EXPECT_FALSE(ProgramBinaryCache::Load(kKey, loaded));
}

// The program names its files' first line: one program's files are never used by another (nor by a new layout).
TEST_F(ProgramBinaryCacheTest, AFileUnderAnotherFirstLineIsNotUsed) {
  ASSERT_TRUE(ProgramBinaryCache::Store(kKey, SomeBinary()));
  ProgramBinary loaded;
  ProgramBinaryCache::SetFolder((m_dir / "programs").string(), "another-program 1");
  EXPECT_FALSE(ProgramBinaryCache::Load(kKey, loaded));
  ProgramBinaryCache::SetFolder((m_dir / "programs").string(), kMagic);
  EXPECT_TRUE(ProgramBinaryCache::Load(kKey, loaded)) << "the program that wrote it reads it again";
}

TEST_F(ProgramBinaryCacheTest, OffOrUnwritableFoldersOnlyCostACompile) {
  ProgramBinary loaded;
  ProgramBinaryCache::SetFolder("", kMagic);
  EXPECT_FALSE(ProgramBinaryCache::Store(kKey, SomeBinary()));
  EXPECT_FALSE(ProgramBinaryCache::Load(kKey, loaded));
  // A regular file where the folder should be.
  fs::create_directories(m_dir);
  // No folder can be made below a regular file, whatever the user's permissions, so this fails
  // even when run as root.
  std::ofstream(m_dir / "file") << "x";
  ProgramBinaryCache::SetFolder((m_dir / "file" / "programs").string(), kMagic);
  EXPECT_FALSE(ProgramBinaryCache::Store(kKey, SomeBinary()));
  EXPECT_FALSE(ProgramBinaryCache::Load(kKey, loaded));
}

// Every way a file can be damaged is refused, whatever the damage leaves of it, and says why.
TEST(ProgramBinaryFile, DamagedFilesAreRefused) {
  ProgramBinaryCache::SetFolder("", kMagic);
  const std::string good = ProgramBinaryCache::Encode(kKey, SomeBinary());
  // The binary is the last part of the file, so counting back from the end finds it without
  // knowing the length of the header.
  const size_t binaryStart = good.size() - SomeBinary().bytes.size();
  struct Case {
    const char* what;
    std::function<std::string()> make;
    const char* why;
  };
  // Each case builds its damaged text from a copy, so `good` stays whole for the check at the end.
  const Case cases[] = {
      {"empty", [] { return std::string(); }, "not a program file"},
      {"another format", [&] { return "test-clip 1\n" + good.substr(good.find('\n') + 1); }, "not a program file"},
      {"cut in the header", [&] { return good.substr(0, 25); }, "damaged header"},
      {"letters in a length", [&] {
         std::string s = good;
         s[LineStart(good, 1)] = 'x';
         return s;
       }, "damaged header"},
      {"a binary length of gigabytes", [&] { return std::string(good).insert(LineStart(good, 3), "99999999"); },
       "damaged header"},
      {"cut in the key", [&] { return good.substr(0, binaryStart - 5); }, "made for another program or driver"},
      {"cut in the binary", [&] { return good.substr(0, binaryStart + 100); }, "cut short"},
      {"cut before its last byte", [&] { return good.substr(0, good.size() - 1); }, "cut short"},
      {"bytes added", [&] { return good + "extra"; }, "longer than it says"},
      {"a byte of the binary changed", [&] {
         std::string s = good;
         // Flips one bit, so the byte surely differs while the length stays right, and just a
         // check of the contents can notice.
         s[binaryStart + 150] ^= 0x20;
         return s;
       }, "binary changed"},
  };
  for (const Case& c : cases) {
    ProgramBinary out;
    std::string why;
    EXPECT_FALSE(ProgramBinaryCache::Decode(c.make(), kKey, out, &why)) << c.what;
    // Comparing the reason shows that the file failed at the check the case is aimed at, not at an
    // earlier one.
    EXPECT_EQ(why, c.why) << c.what;
  }
  ProgramBinary out;
  EXPECT_TRUE(ProgramBinaryCache::Decode(good, kKey, out)) << "the undamaged file";
  EXPECT_EQ(out.bytes, SomeBinary().bytes);
}

}  // namespace
