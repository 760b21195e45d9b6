#pragma once
// The one parse for every JSON document the game reads: limited in size and in nesting, so no document can make a
// later recursive walk, copy or destruction of its tree exhaust the stack, or a huge text fill the memory.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct JsonLimits {
  size_t maxBytes = 4 * 1024 * 1024;
  int maxDepth = 64;  // objects and arrays open at once
};

struct JsonParseFailure {
  std::string message;  // one line, without quoting the text (it may hold a secret)
  size_t line = 0;      // 1-based place of a syntax error, 0 when it has none
  size_t column = 0;
};

// The document, or nothing with the failure filled in. The nesting is refused while it is read, before anything
// deeper than the limit is built.
std::optional<nlohmann::json> ParseJson(std::string_view text, const JsonLimits& limits, JsonParseFailure& failure);

}  // namespace engine
