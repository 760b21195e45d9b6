/*
 * Checks the preference stores at three levels. Typed tests run the same set, get and delete
 * checks over the memory store and the SQLite store, looking once at the open store and once after
 * Reopen(). Further tests prepare or damage the SQLite file itself, open a store on it, and look
 * at the bytes, the files beside it and the captured log. The last group checks the process-wide
 * store behind Prefs, which ScopedPrefs replaces for a scope and then puts back.
 */
#include <gtest/gtest.h>


#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/scoped_prefs.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "tests/engine/prefs/store_files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

using namespace engine::test;

// Builds the number from the most significant byte down: 00 00 01 02 gives 258. The cast keeps a
// byte of 0x80 or more from being sign-extended over the higher bits, and at() throws if the four
// bytes run past the end.
std::uint32_t ReadBigEndian32(const std::string& bytes, size_t offset) {
  std::uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes.at(offset + i));
  return value;
}

// The SQLite file header keeps PRAGMA user_version as a big-endian integer at byte 60.
void WriteUserVersion(const fs::path& file, std::uint32_t version) {
  std::string bytes(4, '\0');
  // The first byte takes the shift by 24 and the last the shift by 0, so version 2 becomes 00 00
  // 00 02.
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(version >> (8 * (3 - i)) & 0xff);
  WriteBytes(file, bytes, 60);
}

// "prefs.corrupt-" then a UTC time such as 20250131T235959Z.
bool IsAsideName(const std::string& name) {
  const std::string prefix = "prefs.corrupt-";
  const std::string shape = "########T######Z";
  // The length is compared first, which keeps the indexing below in range and also rejects a name
  // with something after the final Z, such as a journal suffix.
  if (name.size() != prefix.size() + shape.size() || name.rfind(prefix, 0) != 0) return false;
  for (size_t i = 0; i < shape.size(); ++i) {
    char c = name[prefix.size() + i];
    // A # stands for one digit and other characters must match themselves. The cast is needed
    // because isdigit is undefined for a negative char.
    if (shape[i] == '#' ? !std::isdigit(static_cast<unsigned char>(c)) : c != shape[i]) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Behaviour every store shares, run over the memory store and the SQLite store.

struct MemoryBackend {
  // A new memory store starts empty, so Reopen() must keep the existing one or the second round of
  // checks would find nothing.
  static constexpr bool REOPENS = false;
  static std::unique_ptr<PreferenceStore> Open(const fs::path&) { return std::make_unique<MemoryPreferenceStore>(); }
};

// Opens the same path each time, so a reopened store has to find its values in the file.
struct SqliteBackend {
  static constexpr bool REOPENS = true;
  static std::unique_ptr<PreferenceStore> Open(const fs::path& file) {
    return std::make_unique<SqlitePreferenceStore>(file);
  }
};

// Fixture for the checks both backends must pass. The base class depends on the template
// parameter, which is why the tests reach its members through this->.
template <typename Backend>
class PreferenceStoreTest : public ::testing::Test {
 protected:
  // File() reads m_dir during initialization, which works because m_dir is declared, and so
  // constructed, before m_store.
  PreferenceStoreTest() : m_store(Backend::Open(File())) {}

  // Adds a condition to each typed test: ordinary use, odd keys and values included, logs neither
  // a warning nor an error.
  void TearDown() override {
    EXPECT_EQ(CountOfType(m_log, LogType::Warning), 0) << ::testing::PrintToString(m_log.Messages());
    EXPECT_EQ(CountOfType(m_log, LogType::Error), 0) << ::testing::PrintToString(m_log.Messages());
  }

  fs::path File() const { return m_dir.Path() / SqlitePreferenceStore::FILE_NAME; }
  PreferenceStore& Store() { return *m_store; }

  // Closes and reopens a file-backed store; an in-memory store is kept as it is.
  PreferenceStore& Reopen() {
    if constexpr (Backend::REOPENS) {
      // The old store is destroyed before the new one is opened. Assigning directly would open the
      // second connection while the first still held the file, and nothing would have been closed
      // in between.
      m_store.reset();
      m_store = Backend::Open(File());
    }
    return *m_store;
  }

  // Runs the checks on the open store, then again on the reopened one.
  void CheckNowAndAfterReopen(const std::function<void(PreferenceStore&)>& check) {
    {
      // The inner braces end this trace before the second check, so a failure there is reported as
      // "after reopening" alone.
      SCOPED_TRACE("while open");
      check(Store());
    }
    SCOPED_TRACE("after reopening");
    check(Reopen());
  }

  // Declaration order matters: the log capture exists before the store opens and so sees its
  // messages, and at the end the store is destroyed before the folder it lives in and before the
  // capture.
  LogCapture m_log;
  TempDir m_dir;
  std::unique_ptr<PreferenceStore> m_store;
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
// Instantiates each TYPED_TEST below once per backend.
TYPED_TEST_SUITE(PreferenceStoreTest, Backends);

TYPED_TEST(PreferenceStoreTest, AbsentKeysAnswerTheCallersDefault) {
  PreferenceStore& store = this->Store();
  EXPECT_EQ(store.GetInt("Dueling.PlayerWallet"), 0);
  EXPECT_EQ(store.GetInt("Dueling.PlayerWallet", 25), 25);
  EXPECT_EQ(store.GetInt("Dueling.PlayerProgress_HighestCompletedLevelIndex", -1), -1);
  EXPECT_EQ(store.GetFloat("Dueling.RewardProgress"), 0.0f);
  EXPECT_EQ(store.GetFloat("Dueling.GameOptions_Volume", 1.0f), 1.0f);
  EXPECT_EQ(store.GetString("Dueling.PlayerProgress_PlayerWeaponId"), "");
  EXPECT_EQ(store.GetString("Dueling.PlayerProgress_PlayerWeaponId", "DefaultWeaponIdIsNotSpecified"),
            "DefaultWeaponIdIsNotSpecified");
  // The two reads above, one with a default of 25, must not have created the key.
  EXPECT_FALSE(store.HasKey("Dueling.PlayerWallet"));
}

TYPED_TEST(PreferenceStoreTest, IntegersReadBackExactly) {
  const int values[] = {0, 1, -1, 25, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  for (size_t i = 0; i < std::size(values); ++i) this->Store().SetInt("int" + std::to_string(i), values[i]);
  this->CheckNowAndAfterReopen([&](PreferenceStore& store) {
    for (size_t i = 0; i < std::size(values); ++i) {
      // The fallback 12345 is none of the stored values, so a lost key cannot pass for a match.
      EXPECT_EQ(store.GetInt("int" + std::to_string(i), 12345), values[i]) << "value " << values[i];
      EXPECT_TRUE(store.HasKey("int" + std::to_string(i)));
    }
  });
}

TYPED_TEST(PreferenceStoreTest, FloatsReadBackExactly) {
  const float values[] = {0.0f,
                          -0.0f,
                          1.08f,
                          -3.5f,
                          0.1f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  for (size_t i = 0; i < std::size(values); ++i) this->Store().SetFloat("float" + std::to_string(i), values[i]);
  // NaN is unequal to itself, so it cannot join the table compared with EXPECT_EQ and is checked
  // with isnan instead.
  this->Store().SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  this->CheckNowAndAfterReopen([&](PreferenceStore& store) {
    for (size_t i = 0; i < std::size(values); ++i) {
      float read = store.GetFloat("float" + std::to_string(i), 42.0f);
      EXPECT_EQ(read, values[i]) << "value " << values[i];
      // -0.0f equals 0.0f in a comparison, so the sign needs its own check; a store that dropped
      // it would pass the line above.
      EXPECT_EQ(std::signbit(read), std::signbit(values[i])) << "value " << values[i];
    }
    EXPECT_TRUE(std::isnan(store.GetFloat("nan", 42.0f)));
  });
}

TYPED_TEST(PreferenceStoreTest, StringsReadBackByteForByte) {
  // The cases cover quoting, line breaks, an embedded nul, bytes that are not UTF-8 and a long
  // value. The s suffix keeps the text after the nul, which a plain literal converted to a string
  // would lose. One literal is split after \x9f because the following e would otherwise be read as
  // another hex digit.
  const std::string values[] = {"",
                                "Revolver",
                                "it's a \"quoted\" value",
                                "'); DROP TABLE prefs; --",
                                "Gr\xc3\xbc\xc3\x9f" "e \xe2\x80\x94 \xf0\x9f\x94\xab",
                                "line\nbreak\tand tab",
                                "nul\0inside"s,
                                "\xff\xfe not utf-8",
                                std::string(200000, 'x')};
  for (size_t i = 0; i < std::size(values); ++i) this->Store().SetString("string" + std::to_string(i), values[i]);
  this->CheckNowAndAfterReopen([&](PreferenceStore& store) {
    for (size_t i = 0; i < std::size(values); ++i) {
      // The fallback is not empty, so for the first case a stored empty string is told apart from
      // a missing key.
      EXPECT_EQ(store.GetString("string" + std::to_string(i), "default"), values[i]) << "case " << i;
    }
  });
}

TYPED_TEST(PreferenceStoreTest, ALaterSetReplacesTheValue) {
  this->Store().SetInt("Dueling.PlayerWallet", 25);
  this->Store().SetInt("Dueling.PlayerWallet", 5);
  this->Store().SetString("Dueling.PlayerProgress_PlayerWeaponId", "Colt");
  this->Store().SetString("Dueling.PlayerProgress_PlayerWeaponId", "Winchester");
  this->CheckNowAndAfterReopen([](PreferenceStore& store) {
    // Both a stale value and a missing key would give 25 here, so 5 proves the second set took
    // effect.
    EXPECT_EQ(store.GetInt("Dueling.PlayerWallet", 25), 5);
    EXPECT_EQ(store.GetString("Dueling.PlayerProgress_PlayerWeaponId"), "Winchester");
  });
}

// A key holds one kind at a time: reading it as another kind answers the default, and a set of another kind
// replaces both value and kind.
TYPED_TEST(PreferenceStoreTest, ReadingAnotherKindAnswersTheDefault) {
  // The three flags name the kind the key should hold after its set function has run; at most one
  // getter may then return the stored value.
  struct Case {
    const char* key;
    std::function<void(PreferenceStore&)> set;
    bool isInt, isFloat, isString;
  };
  const Case cases[] = {
      {"asInt", [](PreferenceStore& s) { s.SetInt("asInt", 1); }, true, false, false},
      {"asFloat", [](PreferenceStore& s) { s.SetFloat("asFloat", 1.0f); }, false, true, false},
      {"asString", [](PreferenceStore& s) { s.SetString("asString", "1"); }, false, false, true},
      {"intThenString",
       [](PreferenceStore& s) {
         // Both sets use the same key, so this case fails if the old integer stays readable beside
         // the new string.
         s.SetInt("intThenString", 1);
         s.SetString("intThenString", "1");
       },
       false, false, true},
      {"stringThenFloat",
       [](PreferenceStore& s) {
         s.SetString("stringThenFloat", "1");
         s.SetFloat("stringThenFloat", 1.0f);
       },
       false, true, false},
  };
  for (const Case& c : cases) c.set(this->Store());
  this->CheckNowAndAfterReopen([&](PreferenceStore& store) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.key);
      EXPECT_TRUE(store.HasKey(c.key));
      // The stored values are 1, 1.0f and "1", so a getter that converted between kinds would
      // return 1 where the fallback is expected.
      EXPECT_EQ(store.GetInt(c.key, -7), c.isInt ? 1 : -7);
      EXPECT_EQ(store.GetFloat(c.key, -7.0f), c.isFloat ? 1.0f : -7.0f);
      EXPECT_EQ(store.GetString(c.key, "default"), c.isString ? "1" : "default");
    }
  });
}

// Keys come from outside (reward ids, enemy ids): none may be read as SQL or collide with another.
TYPED_TEST(PreferenceStoreTest, KeysWithOddCharactersAreKeptApart) {
  // Several keys are near twins: they differ by case, by a trailing space, or only after a nul
  // character. A lookup that folded case, trimmed, or stopped at the nul would merge them.
  const std::string keys[] = {"",
                              "'",
                              "\"",
                              "key",
                              "Key",
                              "key ",
                              "%",
                              "k_y",
                              "k%y",
                              "?1",
                              "'; DROP TABLE prefs; --",
                              "Robert'); DELETE FROM prefs WHERE ('1' = '1",
                              "Dueling.PlayerProgress_KillCount_-3",
                              "Dueling.PlayerProgress_IsRewardOffered_\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87",
                              "nul\0a"s,
                              "nul\0b"s,
                              std::string(5000, 'k')};
  // Each key gets its own number, its index plus 100, so two keys sharing an entry show up as a
  // wrong value.
  for (size_t i = 0; i < std::size(keys); ++i) this->Store().SetInt(keys[i], static_cast<int>(i) + 100);
  // In an SQL LIKE pattern the underscore matches one arbitrary character, so a delete by pattern
  // would also remove "key" and "k%y". The check below expects just this one key to be gone.
  this->Store().DeleteKey("k_y");
  this->CheckNowAndAfterReopen([&](PreferenceStore& store) {
    for (size_t i = 0; i < std::size(keys); ++i) {
      const bool deleted = keys[i] == "k_y";
      EXPECT_EQ(store.HasKey(keys[i]), !deleted) << "key #" << i;
      EXPECT_EQ(store.GetInt(keys[i], -1), deleted ? -1 : static_cast<int>(i) + 100) << "key #" << i;
    }
  });
}

TYPED_TEST(PreferenceStoreTest, DeleteKeyRemovesOnlyThatKey) {
  PreferenceStore& store = this->Store();
  store.SetInt("Dueling.PlayerWallet", 40);
  store.SetFloat("Dueling.RewardProgress", 0.5f);
  store.DeleteKey("Dueling.PlayerWallet");
  // Deleting a key that was never set must be harmless: it creates no entry and, through TearDown,
  // logs nothing.
  store.DeleteKey("never.set");
  this->CheckNowAndAfterReopen([](PreferenceStore& s) {
    EXPECT_FALSE(s.HasKey("Dueling.PlayerWallet"));
    EXPECT_EQ(s.GetInt("Dueling.PlayerWallet", 25), 25);
    EXPECT_FALSE(s.HasKey("never.set"));
    EXPECT_EQ(s.GetFloat("Dueling.RewardProgress"), 0.5f);
  });
}

TYPED_TEST(PreferenceStoreTest, DeleteAllEmptiesTheStoreWhichStaysUsable) {
  PreferenceStore& store = this->Store();
  store.SetInt("a", 1);
  store.SetFloat("b", 2.0f);
  store.SetString("c", "3");
  store.DeleteAll();
  this->CheckNowAndAfterReopen([](PreferenceStore& s) {
    for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(s.HasKey(key)) << key;
    EXPECT_EQ(s.GetString("c", "gone"), "gone");
  });
  // The store is fetched again because, with the SQLite backend, the reopening above destroyed the
  // object the local reference named.
  this->Store().SetInt("a", 9);
  this->CheckNowAndAfterReopen([](PreferenceStore& s) { EXPECT_EQ(s.GetInt("a"), 9); });
}

// Save() must neither change nor drop a value; the other typed tests show that values survive
// reopening without it.
TYPED_TEST(PreferenceStoreTest, SaveKeepsEverythingAsItWas) {
  this->Store().SetInt("Dueling.PlayerWallet", 7);
  this->Store().Save();
  this->CheckNowAndAfterReopen([](PreferenceStore& s) { EXPECT_EQ(s.GetInt("Dueling.PlayerWallet"), 7); });
}

// ---------------------------------------------------------------------------------------------------------------
// The SQLite file itself.

class SqliteStoreTest : public ::testing::Test {
 protected:
  // The fixture opens no store itself, because the tests often have to prepare or damage the file
  // at this path first.
  fs::path File() const { return m_dir.Path() / SqlitePreferenceStore::FILE_NAME; }

  LogCapture m_log;
  TempDir m_dir;
};

TEST_F(SqliteStoreTest, ASetIsSeenAtOnceByAnotherConnection) {
  // Two stores are open on one file at the same time. Neither is closed or saved between the
  // steps, so a change seen by the other must already have been committed to the database.
  SqlitePreferenceStore writer(File());
  SqlitePreferenceStore reader(File());
  writer.SetInt("Dueling.PlayerWallet", 30);
  EXPECT_EQ(reader.GetInt("Dueling.PlayerWallet", 25), 30);
  reader.SetString("Dueling.PlayerProgress_PlayerWeaponId", "Colt");
  EXPECT_EQ(writer.GetString("Dueling.PlayerProgress_PlayerWeaponId"), "Colt");
  reader.DeleteKey("Dueling.PlayerWallet");
  EXPECT_FALSE(writer.HasKey("Dueling.PlayerWallet"));
  EXPECT_EQ(CountOfType(m_log, LogType::Warning) + CountOfType(m_log, LogType::Error), 0);
}

TEST_F(SqliteStoreTest, OpenInDirectoryCreatesMissingFoldersAndTheFile) {
  // Two levels of folders are missing, so creating just the last one would not be enough.
  fs::path dir = m_dir.Path() / "share" / "corvane-duel";
  auto store = SqlitePreferenceStore::OpenInDirectory(dir);
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_EQ(store->Path(), dir / "prefs.sqlite");
  store->SetInt("k", 1);
  EXPECT_TRUE(fs::is_regular_file(dir / "prefs.sqlite"));
}

TEST_F(SqliteStoreTest, FileUsesTheWalJournalAndCarriesTheLayoutVersion) {
  { SqlitePreferenceStore(File()).SetInt("k", 1); }
  // The temporary store above is destroyed at the end of its statement. SQLite moves the
  // write-ahead log into the main file when the last connection closes, so the header is complete
  // by the time it is read.
  std::string header = ReadBytes(File()).substr(0, 100);
  ASSERT_EQ(header.size(), 100u);
  // The signature is 16 bytes long: 15 characters and a nul, which the s suffix keeps in the
  // literal.
  EXPECT_EQ(header.substr(0, 16), "SQLite format 3\0"s);
  // Bytes 18 and 19 are 2 in a database whose journal is a write-ahead log.
  EXPECT_EQ(header[18], 2);
  EXPECT_EQ(header[19], 2);
  EXPECT_EQ(ReadBigEndian32(header, 60), static_cast<std::uint32_t>(SqlitePreferenceStore::SCHEMA_VERSION));
}

TEST_F(SqliteStoreTest, AnEmptyFileBecomesAFreshStoreWithoutWarning) {
  // SQLite takes a file of zero bytes as a new, empty database, so it must not be handled as
  // damage and moved aside.
  WriteBytes(File(), "");
  SqlitePreferenceStore store(File());
  EXPECT_TRUE(store.IsPersistent());
  store.SetInt("k", 3);
  EXPECT_EQ(SqlitePreferenceStore(File()).GetInt("k"), 3);
  EXPECT_TRUE(FilesStartingWith(m_dir.Path(), "prefs.corrupt-").empty());
  EXPECT_EQ(CountOfType(m_log, LogType::Warning), 0) << ::testing::PrintToString(m_log.Messages());
}

// One way to spoil the file: the name labels the test and damage puts the given path into the bad
// state before a store is opened there.
struct CorruptCase {
  const char* name;
  std::function<void(const fs::path& file)> damage;
};

// GoogleTest finds this overload through the argument's namespace and prints the case by name
// instead of dumping the object's bytes.
void PrintTo(const CorruptCase& c, std::ostream* out) { *out << c.name; }

// Writes 400 values of 100 characters, about 40,000 bytes, so the file reaches well past the range
// overwritten by the damaged-pages case. The store closes on return, which leaves the contents in
// the main file for that damage.
void FillStore(const fs::path& file) {
  SqlitePreferenceStore store(file);
  for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
}

// The cases go from files that are no database, through a valid signature or header with bad
// contents, to sound databases with the wrong layout, and finally to a path that is not a file at
// all.
const CorruptCase CORRUPT_CASES[] = {
    {"GarbageBytes", [](const fs::path& file) { WriteBytes(file, RandomBytes(10000, 1)); }},
    {"PlainText", [](const fs::path& file) { WriteBytes(file, "volume=1\nwallet=25\n"); }},
    {"ValidHeaderThenGarbage",
     [](const fs::path& file) { WriteBytes(file, "SQLite format 3\0"s + RandomBytes(8000, 2)); }},
    {"DamagedPages",
     [](const fs::path& file) {
       FillStore(file);
       // Overwrites bytes 4096 to 12287 and leaves the start of the file intact, so the damage
       // cannot be noticed from the header alone.
       WriteBytes(file, RandomBytes(8192, 3), 4096);
     }},
    {"TablesOfAnotherFormat",
     [](const fs::path& file) {
       FillStore(file);
       // Version 0 is also what an empty database reports, so here it is the tables already
       // present that mark the file as foreign.
       WriteUserVersion(file, 0);
     }},
    // The right table name and version with other columns, in a rollback journal: it must go aside as found,
    // not switched to the WAL journal first.
    {"RightTableWrongColumns",
     [](const fs::path& file) {
       FillStore(file);
       std::string bytes = ReadBytes(file);
       const std::string column = "kind INTEGER";
       size_t at = bytes.find(column);
       ASSERT_NE(at, std::string::npos);
       // Both texts are 12 bytes long, so nothing in the file moves and the database stays well
       // formed; a different length would turn this into a case of damaged pages.
       bytes.replace(at, column.size(), "sort INTEGER");
       bytes[18] = bytes[19] = 1;  // header bytes 18 and 19: 1 for a rollback journal, 2 for a write-ahead log
       WriteBytes(file, bytes);
     }},
    {"AFolderInsteadOfAFile",
     [](const fs::path& file) {
       fs::create_directory(file);
       // The entry inside lets the test see that the folder was moved with its contents.
       WriteBytes(file / "inside", "kept");
     }},
};

class CorruptStoreTest : public SqliteStoreTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptStoreTest, IsMovedAsideWithAWarningAndAFreshStoreIsUsed) {
  GetParam().damage(File());
  // Kind and contents are recorded before the store opens, since afterwards a fresh database
  // stands at the same path.
  const bool wasFolder = fs::is_directory(File());
  const std::string original = wasFolder ? "" : ReadBytes(File());
  // Drops whatever the preparation logged, so the single warning counted below comes from opening
  // the damaged file.
  m_log.Clear();

  SqlitePreferenceStore store(File());

  std::vector<fs::path> aside = FilesStartingWith(m_dir.Path(), "prefs.corrupt-");
  // A fatal check, because aside[0] is used right after it. The count of one also means no journal
  // was left to move in these cases.
  ASSERT_EQ(aside.size(), 1u) << ::testing::PrintToString(m_log.Messages());
  EXPECT_TRUE(IsAsideName(aside[0].filename().string())) << aside[0];
  if (wasFolder) {
    EXPECT_EQ(ReadBytes(aside[0] / "inside"), "kept");
  } else {
    EXPECT_EQ(ReadBytes(aside[0]), original) << "the damaged file must be kept as it was";
  }

  ASSERT_EQ(CountOfType(m_log, LogType::Warning), 1) << ::testing::PrintToString(m_log.Messages());
  // The warning must name both the original path and the new one, so that a user can find the old
  // data.
  EXPECT_TRUE(m_log.Contains(File().string()));
  EXPECT_TRUE(m_log.Contains(aside[0].string()));

  EXPECT_TRUE(store.IsPersistent());
  // The cases built with FillStore once held key1, so finding it here would mean old contents
  // leaked into the fresh store.
  EXPECT_FALSE(store.HasKey("key1"));
  store.SetInt("Dueling.PlayerWallet", 31);
  m_log.Clear();
  // Opening the replacement again must find the value and log nothing; otherwise the fresh file
  // would itself be treated as damaged.
  EXPECT_EQ(SqlitePreferenceStore(File()).GetInt("Dueling.PlayerWallet"), 31);
  EXPECT_EQ(CountOfType(m_log, LogType::Warning) + CountOfType(m_log, LogType::Error), 0)
      << ::testing::PrintToString(m_log.Messages());
}

// The case name becomes part of the test name, where GoogleTest accepts letters and digits, so
// names in the table contain no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Damage, CorruptStoreTest, ::testing::ValuesIn(CORRUPT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, TheJournalOfADamagedFileGoesAsideWithIt) {
  WriteBytes(File(), RandomBytes(5000, 4));
  const std::string journal = RandomBytes(3000, 5);
  // SQLite looks for the write-ahead log under the database name plus "-wal". Left in place, this
  // one would sit beside a fresh database it does not belong to.
  WriteBytes(fs::path(File().string() + "-wal"), journal);

  SqlitePreferenceStore store(File());

  std::vector<fs::path> aside = FilesStartingWith(m_dir.Path(), "prefs.corrupt-");
  ASSERT_EQ(aside.size(), 2u);
  // The journal keeps its suffix after the new name, so the pair still belongs together. The
  // indices rely on the shorter name being listed first.
  EXPECT_EQ(aside[1], fs::path(aside[0].string() + "-wal"));
  EXPECT_EQ(ReadBytes(aside[1]), journal);
  store.SetInt("k", 2);
  EXPECT_EQ(SqlitePreferenceStore(File()).GetInt("k"), 2);
}

TEST_F(SqliteStoreTest, TwoDamagedFilesInOneSecondAreBothKept) {
  WriteBytes(File(), "first");
  { SqlitePreferenceStore store(File()); }
  // The first store is closed and has left a fresh database here; overwriting it makes a second
  // damaged file, normally within the same second.
  WriteBytes(File(), "second");
  { SqlitePreferenceStore store(File()); }

  std::vector<fs::path> aside = FilesStartingWith(m_dir.Path(), "prefs.corrupt-");
  std::vector<std::string> contents;
  for (const fs::path& path : aside) contents.push_back(ReadBytes(path));
  // The names are formed from the time, to the second, so the test compares contents instead,
  // sorted to be independent of the listing order.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

TEST_F(SqliteStoreTest, AStoreOfANewerVersionIsLeftUntouchedAndMemoryIsUsed) {
  { SqlitePreferenceStore(File()).SetInt("Dueling.PlayerWallet", 90); }
  // One above the known version stands for a file written by a later release.
  WriteUserVersion(File(), SqlitePreferenceStore::SCHEMA_VERSION + 1);
  const std::string before = ReadBytes(File());
  m_log.Clear();

  {
    // The store works from memory: it does not see the 90 in the file, and the 10 set here is
    // readable only while it lives. The block closes it before the bytes are compared, so a write
    // made on closing would be noticed as well.
    SqlitePreferenceStore store(File());
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("Dueling.PlayerWallet", 25), 25);
    store.SetInt("Dueling.PlayerWallet", 10);
    EXPECT_EQ(store.GetInt("Dueling.PlayerWallet", 25), 10);
  }

  EXPECT_EQ(ReadBytes(File()), before);
  // The empty prefix matches every name, so this list also rules out a journal left beside the
  // file.
  EXPECT_EQ(FilesStartingWith(m_dir.Path(), ""), std::vector<fs::path>{File()}) << "nothing added or moved";
  ASSERT_EQ(CountOfType(m_log, LogType::Warning), 1);
  EXPECT_TRUE(m_log.Contains("newer version"));
  EXPECT_TRUE(m_log.Contains(File().string()));
}

TEST_F(SqliteStoreTest, FallsBackToMemoryWhenNoFileCanBeCreated) {
  // A regular file where the folder should be: no folder, no store file, nothing to move aside.
  WriteBytes(m_dir.Path() / "blocker", "not a folder");
  // A regular file serves as the parent folder, so creating either the folder or the database must
  // fail.
  const fs::path file = m_dir.Path() / "blocker" / "prefs.sqlite";

  SqlitePreferenceStore store(file);

  EXPECT_FALSE(store.IsPersistent());
  ASSERT_EQ(CountOfType(m_log, LogType::Warning), 1) << ::testing::PrintToString(m_log.Messages());
  EXPECT_TRUE(m_log.Contains(file.string()));
  store.SetString("Dueling.PlayerProgress_PlayerWeaponId", "Colt");
  EXPECT_EQ(store.GetString("Dueling.PlayerProgress_PlayerWeaponId"), "Colt");
  // The fallback has to support the full set of operations, deletion included, not just set and
  // get.
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("Dueling.PlayerProgress_PlayerWeaponId"));
  EXPECT_EQ(ReadBytes(m_dir.Path() / "blocker"), "not a folder");
}

TEST_F(SqliteStoreTest, AWriteTheDiskRefusesIsKeptInMemoryAndSavedOnceTheDiskTakesItAgain) {
  SqlitePreferenceStore::Options options;
  // With the default interval a retry could run by itself during the test and disturb the checks
  // on unsaved changes.
  options.retryInterval = std::chrono::hours(1);  // only the explicit tries below
  SqlitePreferenceStore store(File(), options);
  store.SetString("Dueling.PlayerProgress_PlayerWeaponId", "Colt");
  m_log.Clear();
  const std::string big(100000, 'w');
  {
    // Writes are refused until the end of this block. The sets inside must not throw, and gets
    // must still return the new values.
    FileSizeLimit limit(0);
    EXPECT_NO_THROW(store.SetString("Dueling.PlayerProgress_PlayerWeaponId", big));
    store.SetInt("Dueling.PlayerWallet", 7);
    // The same key is set twice while writes are refused; the later value, 8, is the one that must
    // be readable now and saved afterwards.
    store.SetInt("Dueling.PlayerWallet", 8);
    EXPECT_EQ(store.GetString("Dueling.PlayerProgress_PlayerWeaponId"), big) << "a get sees what was set";
    EXPECT_EQ(store.GetInt("Dueling.PlayerWallet"), 8);
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_FALSE(store.RetryUnsaved());
    // Called while changes are still unsaved, so it counts among the attempts that together may
    // log a single error.
    store.Checkpoint();
  }
  EXPECT_EQ(CountOfType(m_log, LogType::Error), 1) << "one error, however often the disk refuses: "
                                                   << ::testing::PrintToString(m_log.Messages());
  EXPECT_TRUE(m_log.Contains("kept in memory"));
  // A separate connection reads what the file really holds; the store under test would answer with
  // its unsaved value.
  EXPECT_EQ(SqlitePreferenceStore(File()).GetString("Dueling.PlayerProgress_PlayerWeaponId"), "Colt")
      << "nothing of the refused change reached the file";

  EXPECT_TRUE(store.RetryUnsaved());
  EXPECT_FALSE(store.HasUnsavedChanges());
  // Again a new connection, because a get on the first store would not show whether the value came
  // from the file or from memory.
  SqlitePreferenceStore reopened(File());
  EXPECT_EQ(reopened.GetString("Dueling.PlayerProgress_PlayerWeaponId"), big);
  EXPECT_EQ(reopened.GetInt("Dueling.PlayerWallet"), 8);
}

// ---------------------------------------------------------------------------------------------------------------
// The process-wide current store.

TEST(PrefsTest, ScopedPrefsInstallsAStoreAndRestoresThePreviousOne) {
  // Holding a shared pointer keeps the outer store alive, so the pointer comparisons below cannot
  // match a new object at a reused address.
  std::shared_ptr<PreferenceStore> outer = Prefs::CurrentShared();
  ASSERT_NE(outer, nullptr);
  {
    ScopedPrefs scoped;
    EXPECT_NE(&Prefs::Current(), outer.get());
    EXPECT_EQ(&Prefs::Current(), &scoped.Store());
    Prefs::Current().SetInt("PrefsTest.scoped", 1);
    EXPECT_EQ(scoped.Store().GetInt("PrefsTest.scoped"), 1);
  }
  EXPECT_EQ(Prefs::CurrentShared(), outer);
  // The write inside the scope went to the scoped store, so the outer one must not know the key.
  EXPECT_FALSE(Prefs::Current().HasKey("PrefsTest.scoped"));
}

// Each scope must restore the store that was current when it began: leaving b brings back first,
// not the outermost store.
TEST(PrefsTest, NestedScopesUnwindInOrder) {
  std::shared_ptr<PreferenceStore> outer = Prefs::CurrentShared();
  auto first = std::make_shared<MemoryPreferenceStore>();
  auto second = std::make_shared<MemoryPreferenceStore>();
  {
    ScopedPrefs a(first);
    EXPECT_EQ(&Prefs::Current(), first.get());
    {
      ScopedPrefs b(second);
      EXPECT_EQ(&Prefs::Current(), second.get());
    }
    EXPECT_EQ(&Prefs::Current(), first.get());
  }
  EXPECT_EQ(Prefs::CurrentShared(), outer);
}

TEST(PrefsTest, SettingNoStoreInstallsAFreshMemoryStore) {
  // Shields the process-wide store: the replacement below happens inside this scope and is undone
  // when it ends.
  ScopedPrefs scoped;
  Prefs::Current().SetInt("PrefsTest.before", 1);
  // A null store is not kept as such; a new empty one takes its place, so Current() remains usable
  // and earlier values are gone.
  Prefs::SetCurrent(nullptr);
  ASSERT_NE(Prefs::CurrentShared(), nullptr);
  EXPECT_FALSE(Prefs::Current().HasKey("PrefsTest.before"));
  Prefs::Current().SetInt("PrefsTest.after", 2);
  EXPECT_EQ(Prefs::Current().GetInt("PrefsTest.after"), 2);
}

TEST(PrefsTest, TheCurrentStoreCanBeASqliteStore) {
  // Declared outside the scope, so the folder and its database are still there when the value is
  // read back.
  TempDir dir;
  {
    ScopedPrefs scoped(SqlitePreferenceStore::OpenInDirectory(dir.Path()));
    Prefs::Current().SetFloat("Dueling.GameOptions_Volume", 0.25f);
  }
  // A new store reads the file, and the fallback 1.0 differs from the stored value. 0.25 is exact
  // in binary, so comparing for equality is sound.
  EXPECT_EQ(SqlitePreferenceStore::OpenInDirectory(dir.Path())->GetFloat("Dueling.GameOptions_Volume", 1.0f), 0.25f);
}

}  // namespace
}  // namespace engine
