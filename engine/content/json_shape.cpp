#include "engine/content/json_shape.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <unordered_set>

#include "engine/content/content_error.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// A SAX reader: it keeps only the open containers, so a document too large or too deep for a tree costs nothing
// beyond its keys. The SAX parser itself does not recurse.
class ShapeReader final : public nlohmann::json_sax<Json> {
 public:
  using TreeBuilder = nlohmann::detail::json_sax_dom_parser<Json>;

  // With `tree`, every event is also passed on to it, so one reading both checks and builds.
  ShapeReader(size_t maxArrayLength, size_t maxNesting, JsonShape& shape, TreeBuilder* tree = nullptr)
      : m_maxArrayLength(maxArrayLength),
        m_maxNesting(maxNesting),
        m_problems(shape.problems),
        m_shape(shape),
        m_tree(tree) {}

  bool null() override { return Value() && (!m_tree || m_tree->null()); }
  bool boolean(bool v) override { return Value() && (!m_tree || m_tree->boolean(v)); }
  bool number_integer(number_integer_t v) override { return Value() && (!m_tree || m_tree->number_integer(v)); }
  bool number_unsigned(number_unsigned_t v) override { return Value() && (!m_tree || m_tree->number_unsigned(v)); }
  bool number_float(number_float_t v, const string_t& s) override {
    return Value() && (!m_tree || m_tree->number_float(v, s));
  }
  bool string(string_t& v) override { return Value() && (!m_tree || m_tree->string(v)); }
  bool binary(binary_t& v) override { return Value() && (!m_tree || m_tree->binary(v)); }
  bool start_object(size_t n) override { return Open(true) && (!m_tree || m_tree->start_object(n)); }
  bool start_array(size_t n) override { return Open(false) && (!m_tree || m_tree->start_array(n)); }
  bool end_object() override { return Close() && (!m_tree || m_tree->end_object()); }
  bool end_array() override { return Close() && (!m_tree || m_tree->end_array()); }
  bool key(string_t& key) override {
    Container& top = m_open.back();
    top.key = key;
    if (!top.keys.insert(key).second) {
      m_problems.push_back({JsonPathJoin(top.path, key), "duplicate key \"" + key + "\": a key appears once in an "
                                                         "object (the earlier value would be dropped silently)"});
    }
    return !m_tree || m_tree->key(key);
  }
  bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  struct Container {
    bool object = false;
    std::string path;
    std::string key;  // objects: the key of the value being read
    size_t count = 0;  // arrays: entries so far
    std::unordered_set<std::string> keys;
  };

  // Counts the value about to be read in its array and gives its path (only containers need one: most values
  // are leaves, and a path is a string built per value); false once an array is too long.
  bool Next(std::string* path) {
    if (m_open.empty()) return true;
    Container& top = m_open.back();
    if (top.object) {
      if (path) *path = JsonPathJoin(top.path, top.key);
      return true;
    }
    if (top.count == m_maxArrayLength) {
      m_problems.push_back({top.path, "more than " + std::to_string(m_maxArrayLength) + " entries: an array in "
                                      "content holds at most " + std::to_string(m_maxArrayLength)});
      return false;
    }
    if (path) *path = JsonPathJoin(top.path, top.count);
    ++top.count;
    return true;
  }
  bool Value() { return Next(nullptr); }
  bool Open(bool object) {
    // Reading stops at the first container past the limit, before its path is built: paths grow with the depth,
    // so a deep document would otherwise cost the square of its depth.
    if (m_open.size() >= m_maxNesting) {
      m_shape.maxNesting = m_open.size() + 1;
      return false;
    }
    Container container;
    container.object = object;
    if (!Next(&container.path)) return false;
    m_open.push_back(std::move(container));
    m_shape.maxNesting = std::max(m_shape.maxNesting, m_open.size());
    return true;
  }
  bool Close() {
    m_open.pop_back();
    return true;
  }

  size_t m_maxArrayLength;
  size_t m_maxNesting;
  std::vector<JsonShapeProblem>& m_problems;
  JsonShape& m_shape;
  TreeBuilder* m_tree;
  std::vector<Container> m_open;
};

}  // namespace

JsonShape CheckJsonShape(std::string_view text, size_t maxArrayLength, size_t maxNesting) {
  JsonShape shape;
  ShapeReader reader(maxArrayLength, maxNesting, shape);
  shape.readToEnd = Json::sax_parse(text, &reader);
  return shape;
}

JsonShape ReadJsonWithShape(std::string_view text, size_t maxArrayLength, size_t maxNesting, Json& tree) {
  JsonShape shape;
  ShapeReader::TreeBuilder builder(tree, false);
  ShapeReader reader(maxArrayLength, maxNesting, shape, &builder);
  shape.readToEnd = Json::sax_parse(text, &reader);
  return shape;
}

}  // namespace engine
