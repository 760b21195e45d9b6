#include "engine/core/json_parse.h"

#include <string>

namespace engine {

namespace {

struct TooDeep {};

// Line and column of a byte offset as the parser counts it (the byte after the last one read, 1-based).
void PlaceOf(std::string_view text, size_t byte, JsonParseFailure& failure) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  failure.line = line;
  failure.column = column;
}

}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, const JsonLimits& limits, JsonParseFailure& failure) {
  using Json = nlohmann::json;
  if (text.size() > limits.maxBytes) {
    failure.message = "larger than " + std::to_string(limits.maxBytes) + " bytes, the most it may hold";
    return std::nullopt;
  }
  const int maxDepth = limits.maxDepth;
  try {
    // The callback sees each object and array as it opens, at its depth: a document is refused there, before
    // its deeper levels are read or built.
    return Json::parse(text, [maxDepth](int depth, Json::parse_event_t event, Json&) {
      if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
          depth >= maxDepth)
        throw TooDeep{};
      return true;
    });
  } catch (const TooDeep&) {
    failure.message = "nested deeper than " + std::to_string(maxDepth) + " levels";
  } catch (const Json::parse_error& e) {
    PlaceOf(text, e.byte, failure);
    failure.message = "not valid JSON (line " + std::to_string(failure.line) + ", column " +
                      std::to_string(failure.column) + ")";
  } catch (const Json::exception&) {
    failure.message = "not valid JSON (a number out of range)";
  }
  return std::nullopt;
}

}  // namespace engine
