#pragma once
// The game's own content folder, loaded once per test binary, for tests of the templates the long-lived
// managers are made from.
#include <string>

#include "engine/content/content.h"

namespace corvane_test {

inline const engine::Content& ShippedContent() {
  static const engine::Content content = engine::Content::Open(engine::Content::DefaultRoot());
  return content;
}

// The load errors of the files the managers are made from, one per line; other content has its own tests.
inline std::string ManagerContentErrors() {
  std::string text;
  for (const auto& error : ShippedContent().errors())
    for (const char* folder : {"resources/", "sounds/", "haptics/", "levels/", "weapons/"})
      if (error.file.rfind(folder, 0) == 0) text += error.ToString() + "\n";
  return text;
}

}  // namespace corvane_test
