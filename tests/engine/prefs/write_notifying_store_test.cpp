/*
 * Drives a notifying wrapper around an in-memory store and checks that each kind of change calls
 * back once the inner store already holds it. The callback reads the inner store and records a
 * short text of what it finds, so a notice sent too early would record the old state. Reads
 * through the wrapper must return the inner values and record nothing.
 */
#include "engine/prefs/write_notifying_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/memory_preference_store.h"

namespace engine {
namespace {

// What the inner store held when each notice came: the notice must follow the change, never precede it.
struct Fixture {
  // Declared before the wrapper because members are initialised in order and the wrapper is built
  // from this pointer.
  std::shared_ptr<MemoryPreferenceStore> inner = std::make_shared<MemoryPreferenceStore>();
  std::vector<std::string> seen;
  // Each notice reads as string|int|f, with "-", -1 and an empty part for absent keys: after
  // SetInt("i", 7) it is "-|7|".
  WriteNotifyingStore store{inner, [this] {
                              seen.push_back(inner->GetString("s", "-") + "|" + std::to_string(inner->GetInt("i", -1)) +
                                             "|" + (inner->HasKey("f") ? "f" : ""));
                            }};
};

TEST(WriteNotifyingStore, EveryKindOfChangeNotifiesAfterTheInnerStoreHasIt) {
  struct Case {
    const char* name;
    std::function<void(PreferenceStore&)> change;
    const char* seenAfter;
  };
  const std::vector<Case> cases = {
      {"set int", [](PreferenceStore& s) { s.SetInt("i", 7); }, "-|7|"},
      {"set float", [](PreferenceStore& s) { s.SetFloat("f", 0.5f); }, "-|-1|f"},
      {"set string", [](PreferenceStore& s) { s.SetString("s", "x"); }, "x|-1|"},
      {"delete key", [](PreferenceStore& s) { s.SetInt("i", 3), s.DeleteKey("i"); }, "-|-1|"},
      {"delete all", [](PreferenceStore& s) { s.SetString("s", "y"), s.DeleteAll(); }, "-|-1|"},
      {"checkpoint", [](PreferenceStore& s) { s.Checkpoint(); }, "-|-1|"},
      {"save", [](PreferenceStore& s) { s.Save(); }, "-|-1|"},
  };
  for (const Case& c : cases) {
    Fixture f;
    c.change(f.store);
    ASSERT_FALSE(f.seen.empty()) << c.name;
    // Only the last notice counts, since the delete cases write first; without one for DeleteKey
    // the last would be "-|3|".
    EXPECT_EQ(f.seen.back(), c.seenAfter) << c.name;
  }
}

TEST(WriteNotifyingStore, ReadsPassThroughWithoutNotifying) {
  Fixture f;
  f.inner->SetInt("i", 4);
  f.inner->SetFloat("f", 1.5f);
  f.inner->SetString("s", "z");
  EXPECT_EQ(f.store.GetInt("i"), 4);
  EXPECT_FLOAT_EQ(f.store.GetFloat("f"), 1.5f);
  EXPECT_EQ(f.store.GetString("s"), "z");
  EXPECT_EQ(f.store.GetInt("absent", 9), 9);
  EXPECT_TRUE(f.store.HasKey("s"));
  EXPECT_TRUE(f.seen.empty());
}

}  // namespace
}  // namespace engine
