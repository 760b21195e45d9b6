// Every test program finds the shipped content where its tests expect it when they ask for the default root:
// the source tree's content folder (the build tree's share folder links to the same files).
#include "engine/content/content.h"

namespace {

[[maybe_unused]] const bool kContentRootSet = [] {
  engine::Content::SetDefaultRoot(DUEL_CONTENT_DIR);
  return true;
}();

}  // namespace
