// Writes values into the preference store of a data folder before a run of the game, so that a process test can
// start from a stored moment (a chest nearly full, a level already completed) without playing up to it.
//   seed_store DIR KEY=int:N | KEY=float:X | KEY=string:TEXT ...
// Exits 2 naming the argument it cannot read, 1 when the store cannot be written.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/prefs/sqlite_preference_store.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: seed_store DIR KEY=int:N|KEY=float:X|KEY=string:TEXT ...\n");
    return 2;
  }
  auto store = engine::SqlitePreferenceStore::OpenInDirectory(argv[1]);
  if (!store || !store->IsPersistent()) {
    std::fprintf(stderr, "seed_store: cannot write the store in %s\n", argv[1]);
    return 1;
  }
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const size_t eq = arg.find('='), colon = arg.find(':', eq == std::string::npos ? 0 : eq);
    if (eq == std::string::npos || eq == 0 || colon == std::string::npos) {
      std::fprintf(stderr, "seed_store: expected KEY=KIND:VALUE, got '%s'\n", argv[i]);
      return 2;
    }
    const std::string key = arg.substr(0, eq), kind = arg.substr(eq + 1, colon - eq - 1), value = arg.substr(colon + 1);
    char* end = nullptr;
    if (kind == "int") {
      long n = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end) return std::fprintf(stderr, "seed_store: not an int in '%s'\n", argv[i]), 2;
      store->SetInt(key, static_cast<int>(n));
    } else if (kind == "float") {
      float x = std::strtof(value.c_str(), &end);
      if (value.empty() || *end) return std::fprintf(stderr, "seed_store: not a float in '%s'\n", argv[i]), 2;
      store->SetFloat(key, x);
    } else if (kind == "string") {
      store->SetString(key, value);
    } else {
      std::fprintf(stderr, "seed_store: unknown kind '%s' in '%s'\n", kind.c_str(), argv[i]);
      return 2;
    }
  }
  store->Checkpoint();
  return 0;
}
