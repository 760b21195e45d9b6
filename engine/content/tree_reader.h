#pragma once
// Reads the object trees of template and scene files and checks their object references against them.
#include <span>
#include <string>
#include <vector>

#include "engine/content/template.h"

namespace engine {

class TreeReader {
 public:
  static constexpr int kMaxDepth = 64;  // object nesting in one file

  // Reads one object ("name", "components", "children", "template", ...). Reports every problem into ctx and
  // returns false when there was any; `out` holds whatever could be read.
  static bool ReadNode(const Json& j, TemplateNode& out, ParseContext& ctx, const std::string& path, int depth = 0);

  // Checks a file's object references. A template's references start at its root; a scene's at the name of
  // one of its roots.
  static void CheckRefs(const std::vector<ObjectRefCheck>& refs, std::span<const TemplateNode> roots, bool scene,
                        ParseContext& ctx);

  // Reports a template that contains itself through nested templates (which could never be built).
  static bool ContainsItself(const Template& t);
};

}  // namespace engine
