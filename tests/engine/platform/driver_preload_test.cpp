/*
 * Exercises DriverPreload with real files, permissions and the libraries loaded in the test
 * process. One part checks which paths Refusal turns down and the exact reason it gives. Another
 * writes a list, reads it back and feeds ReadList damaged text, while NextList is tested on plain
 * vectors without touching the disk. The last test joins these steps: WriteList saves a mixed
 * list, Start takes the file, and Wait returns the paths that were loaded.
 */
#include "engine/platform/driver_preload.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

namespace fs = std::filesystem;

// Gives each test a fresh temporary folder and deletes it afterwards with everything in it.
class DriverPreloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "driver-preload-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable string, and the path is only
    // usable after the call.
    ASSERT_TRUE(mkdtemp(pattern.data()));
    m_dir = pattern;
  }
  void TearDown() override { fs::remove_all(m_dir); }

  // A library of this process that the system installed (the C library is always one).
  static std::string SystemLibrary() {
    for (const std::string& path : DriverPreload::LoadedObjects())
      if (path.find("/libc.so") != std::string::npos) return path;
    // An empty result means no loaded path matched; callers assert on it before using the path.
    return {};
  }

  fs::path m_dir;
};

// Only what the system installed is loaded from a list that anything able to write the cache could have changed.
TEST_F(DriverPreloadTest, OnlyFilesOnlyTheSystemCanChangeMayBeLoaded) {
  const std::string system = SystemLibrary();
  ASSERT_FALSE(system.empty()) << "no C library among the loaded objects";
  EXPECT_EQ(DriverPreload::Refusal(system), "") << system;

  const fs::path copy = m_dir / "libc-copy.so";
  fs::copy_file(fs::canonical(system), copy);
  // Explicit modes make the result independent of the umask. Without group or other write bits,
  // the file's mode cannot be what gets it refused.
  chmod(copy.c_str(), 0644);
  const fs::path open = m_dir / "open";
  fs::create_directory(open);
  fs::copy_file(fs::canonical(system), open / "lib.so");
  chmod((open / "lib.so").c_str(), 0644);
  // chmod ignores the umask, which could have stripped write bits when the folder was created.
  chmod(open.c_str(), 0777);
  const fs::path strangers = "/usr/lib/strangers-library-for-this-test.so";
  const fs::path linkToCopy = "/tmp/driver-preload-link-" + std::to_string(getpid());
  // The link lies outside m_dir, so TearDown will not delete it. A leftover of the same name would
  // make create_symlink throw.
  fs::remove(linkToCopy);
  fs::create_symlink(copy, linkToCopy);
  // Copies made by root are root's own files: what refuses them is their folder. Anyone else's copies are theirs.
  const char* copyWhy =
      geteuid() == 0 ? "in a folder others than the system can change" : "a file others than the system can change";
  struct Case {
    const char* what;
    std::string path;
    const char* why;
  };
  const Case cases[] = {
      {"a relative path", "libc.so.6", "not an absolute path"},
      {"nothing", "", "not an absolute path"},
      {"a file that is not there", (m_dir / "missing.so").string(), "missing"},
      {"a folder", m_dir.string(), "not a regular file"},
      {"a file writable by its group", [&] {
         // Runs while the table is being built, so the file exists before the loop. Its group
         // write bit gives the same reason for root and for other users.
         const fs::path f = m_dir / "group-writable.so";
         std::ofstream(f) << "x";
         chmod(f.c_str(), 0664);
         return f.string();
       }(), "a file others than the system can change"},
      // A file owned by root in the temporary folder: the folder itself is anyone's to change.
      {"a copy in a folder below one anyone may write", copy.string(), copyWhy},
      {"a copy in a folder anyone may write", (open / "lib.so").string(), copyWhy},
      {"a link to such a copy", linkToCopy.string(), copyWhy},
      {"a path that only looks like a system library", strangers.string(), "missing"},
  };
  for (const Case& c : cases) EXPECT_EQ(DriverPreload::Refusal(c.path), c.why) << c.what;
  // Has to come before the skip below, which returns from the test.
  fs::remove(linkToCopy);
  if (geteuid() != 0) GTEST_SKIP() << "files owned by another user need root to be made";
  const fs::path owned = m_dir / "owned-by-nobody.so";
  std::ofstream(owned) << "x";
  // Now the owner is not root, and the expected reason names the file, although root's own copy in
  // this same folder was refused for the folder. The file's reason therefore wins over the
  // folder's.
  ASSERT_EQ(chown(owned.c_str(), 65534, 65534), 0);
  chmod(owned.c_str(), 0644);
  EXPECT_EQ(DriverPreload::Refusal(owned.string()), "a file others than the system can change");
}

TEST_F(DriverPreloadTest, AListReadsBackAsWrittenAndAnythingElseIsNoList) {
  const std::string file = (m_dir / "cache" / "window-libraries").string();
  EXPECT_TRUE(DriverPreload::ReadList(file).empty()) << "no file yet";
  const std::vector<std::string> paths = {"/usr/lib/a.so.1", "/usr/lib/dri/b.so"};
  ASSERT_TRUE(DriverPreload::WriteList(file, paths)) << "its folder is made";
  EXPECT_EQ(DriverPreload::ReadList(file), paths);
  EXPECT_FALSE(fs::exists(file + ".tmp"));

  struct Case {
    const char* what;
    std::string contents;
    std::vector<std::string> read;
  };
  const Case cases[] = {
      {"empty", "", {}},
      {"another format", "window-libraries 2\n/usr/lib/a.so.1\n", {}},
      {"no format line", "/usr/lib/a.so.1\n", {}},
      {"relative and blank lines left out", "window-libraries 1\nlib.so\n\n/usr/lib/a.so.1\n", {"/usr/lib/a.so.1"}},
      {"the last line without its end", "window-libraries 1\n/usr/lib/a.so.1", {"/usr/lib/a.so.1"}},
  };
  for (const Case& c : cases) {
    // The temporary stream closes at the end of this statement, so the contents are on disk before
    // ReadList opens the file.
    std::ofstream(file, std::ios::trunc) << c.contents;
    EXPECT_EQ(DriverPreload::ReadList(file), c.read) << c.what;
  }
  std::ofstream out(file, std::ios::trunc);
  out << DriverPreload::FORMAT_LINE << '\n';
  for (int i = 0; i < 10000; ++i) out << "/usr/lib/lib" << i << ".so\n";
  // Flushes the buffered lines; otherwise ReadList could see a shorter file.
  out.close();
  EXPECT_EQ(DriverPreload::ReadList(file).size(), 256u) << "a huge file is not read whole";
}

// The next start preloads what this one preloaded and what opening the window loaded besides, once each.
TEST(DriverPreloadList, TheNextListKeepsThePreloadAndAddsWhatTheWindowLoaded) {
  const std::vector<std::string> preloaded = {"/l/gl.so", "/l/driver.so"};
  const std::vector<std::string> before = {"/l/c.so", "/l/gl.so", "/l/driver.so"};
  const std::vector<std::string> after = {"/l/c.so", "/l/gl.so", "/l/driver.so", "/l/vendor.so", "/l/gl.so"};
  // The preloaded pair comes first in its own order. c.so was loaded before the window and not
  // preloaded, so it drops out; vendor.so is new and is appended; the second gl.so adds nothing.
  EXPECT_EQ(DriverPreload::NextList(preloaded, before, after),
            (std::vector<std::string>{"/l/gl.so", "/l/driver.so", "/l/vendor.so"}));
  EXPECT_EQ(DriverPreload::NextList({}, {"/l/c.so"}, {"/l/c.so", "/l/gl.so"}), std::vector<std::string>{"/l/gl.so"});
  EXPECT_EQ(DriverPreload::NextList({}, before, before), std::vector<std::string>{}) << "nothing new, no list";
}

// A preload loads what it may from the list and reports that; the rest is left alone.
TEST_F(DriverPreloadTest, APreloadLoadsTheSystemsLibrariesOfTheListOnly) {
  const std::string system = SystemLibrary();
  ASSERT_FALSE(system.empty());
  const fs::path foreign = m_dir / "foreign.so";
  fs::copy_file(fs::canonical(system), foreign);
  const std::string file = (m_dir / "window-libraries").string();
  // The refused copy stands first and the missing file last, so the system library is reached only
  // if a refusal does not end the run.
  ASSERT_TRUE(DriverPreload::WriteList(file, {foreign.string(), system, (m_dir / "gone.so").string()}));
  DriverPreload preload;
  preload.Start(file);
  EXPECT_EQ(preload.Wait(), std::vector<std::string>{system});
  const std::vector<std::string> loaded = DriverPreload::LoadedObjects();
  EXPECT_EQ(std::find(loaded.begin(), loaded.end(), foreign.string()), loaded.end()) << "the foreign copy was loaded";

  DriverPreload none;
  // A list file that does not exist gives an empty result, not an error.
  none.Start((m_dir / "no-list").string());
  EXPECT_TRUE(none.Wait().empty());
}

}  // namespace
