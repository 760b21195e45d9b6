#pragma once
// Checks on the shape of a content file's JSON text that a parsed tree can no longer show: a key written twice in
// one object (the parser keeps only the last) and arrays longer than content may make the loader walk.
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct JsonShapeProblem {
  std::string path;     // JSON pointer of the offending key or array
  std::string message;
};

struct JsonShape {
  std::vector<JsonShapeProblem> problems;
  bool readToEnd = false;  // the whole text was read and is JSON
  size_t maxNesting = 0;   // the most objects and arrays open at once
};

// Every key repeated within its object, and the first array with more than maxArrayLength entries (reading
// stops there). Reading also stops at the first object or array nested deeper than maxNesting (maxNesting is then
// one more than the limit), so a deep document costs no more than one at the limit. Text that is not JSON gives no
// problems: the parser reports it.
JsonShape CheckJsonShape(std::string_view text, size_t maxArrayLength, size_t maxNesting);
// The same check in the same reading that builds the text's tree: `tree` is the document when readToEnd.
JsonShape ReadJsonWithShape(std::string_view text, size_t maxArrayLength, size_t maxNesting, nlohmann::json& tree);

}  // namespace engine
