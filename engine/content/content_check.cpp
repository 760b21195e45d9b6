#include "engine/content/content_check.h"

#include <cstdio>

#include "engine/content/content.h"

namespace engine {

int RunContentCheck(const std::string& contentDir) {
  Content content = Content::Open(contentDir);
  for (const ContentError& e : content.errors()) std::fprintf(stderr, "%s\n", e.ToString().c_str());
  if (!content.ok()) {
    std::fprintf(stderr, "%zu content error%s in %s\n", content.errors().size(),
                 content.errors().size() == 1 ? "" : "s", contentDir.c_str());
    return 1;
  }
  std::printf("content OK: %zu files in %s\n", content.database()->fileCount(), contentDir.c_str());
  return 0;
}

}  // namespace engine
