#include "engine/core/json_parse.h"

#include <string>

namespace engine {

namespace {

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

using Json = nlohmann::json;

// Builds the tree as the parser reads, refusing the first object or array past the depth limit. A SAX reader
// over the plain tree builder: the parser's callback form walks the whole parent at every closed object, which
// makes a long array of objects cost the square of its length.
class LimitedBuilder final : public nlohmann::json_sax<Json> {
 public:
  LimitedBuilder(Json& tree, int maxDepth) : m_builder(tree, false), m_maxDepth(maxDepth) {}

  bool null() override { return m_builder.null(); }
  bool boolean(bool v) override { return m_builder.boolean(v); }
  bool number_integer(number_integer_t v) override { return m_builder.number_integer(v); }
  bool number_unsigned(number_unsigned_t v) override { return m_builder.number_unsigned(v); }
  bool number_float(number_float_t v, const string_t& s) override { return m_builder.number_float(v, s); }
  bool string(string_t& v) override { return m_builder.string(v); }
  bool binary(binary_t& v) override { return m_builder.binary(v); }
  bool start_object(size_t n) override { return Deeper() && m_builder.start_object(n); }
  bool start_array(size_t n) override { return Deeper() && m_builder.start_array(n); }
  bool end_object() override {
    --m_depth;
    return m_builder.end_object();
  }
  bool end_array() override {
    --m_depth;
    return m_builder.end_array();
  }
  bool key(string_t& k) override { return m_builder.key(k); }
  bool parse_error(size_t position, const std::string&, const nlohmann::detail::exception& e) override {
    m_errorByte = position;
    m_errorId = e.id;
    return false;
  }

  bool tooDeep = false;
  size_t m_errorByte = 0;
  int m_errorId = 0;

 private:
  bool Deeper() {
    if (++m_depth <= m_maxDepth) return true;
    tooDeep = true;
    return false;
  }

  nlohmann::detail::json_sax_dom_parser<Json> m_builder;
  int m_maxDepth;
  int m_depth = 0;
};

}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, const JsonLimits& limits, JsonParseFailure& failure) {
  if (text.size() > limits.maxBytes) {
    failure.message = "larger than " + std::to_string(limits.maxBytes) + " bytes, the most it may hold";
    return std::nullopt;
  }
  Json tree;
  LimitedBuilder builder(tree, limits.maxDepth);
  if (Json::sax_parse(text, &builder)) return tree;
  if (builder.tooDeep) {
    failure.message = "nested deeper than " + std::to_string(limits.maxDepth) + " levels";
  } else if (builder.m_errorId == 406) {
    failure.message = "not valid JSON (a number out of range)";
  } else {
    PlaceOf(text, builder.m_errorByte, failure);
    failure.message = "not valid JSON (line " + std::to_string(failure.line) + ", column " +
                      std::to_string(failure.column) + ")";
  }
  return std::nullopt;
}

}  // namespace engine
