#include "engine/content/json_shape.h"

#include <nlohmann/json.hpp>

#include <unordered_set>

#include "engine/content/content_error.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// A SAX reader: it keeps only the open containers, so a document too large or too deep for a tree costs nothing
// beyond its keys. The SAX parser itself does not recurse.
class ShapeReader final : public nlohmann::json_sax<Json> {
 public:
  ShapeReader(size_t maxArrayLength, std::vector<JsonShapeProblem>& problems)
      : m_maxArrayLength(maxArrayLength), m_problems(problems) {}

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(size_t) override { return Open(true); }
  bool start_array(size_t) override { return Open(false); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool key(string_t& key) override {
    Container& top = m_open.back();
    top.key = key;
    if (!top.keys.insert(key).second) {
      m_problems.push_back({JsonPathJoin(top.path, key), "duplicate key \"" + key + "\": a key appears once in an "
                                                         "object (the earlier value would be dropped silently)"});
    }
    return true;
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

  // The path of the value about to be read, counting it in its array; false once an array is too long.
  bool Next(std::string& path) {
    if (m_open.empty()) return true;
    Container& top = m_open.back();
    if (top.object) {
      path = JsonPathJoin(top.path, top.key);
      return true;
    }
    if (top.count == m_maxArrayLength) {
      m_problems.push_back({top.path, "more than " + std::to_string(m_maxArrayLength) + " entries: an array in "
                                      "content holds at most " + std::to_string(m_maxArrayLength)});
      return false;
    }
    path = JsonPathJoin(top.path, top.count++);
    return true;
  }
  bool Value() {
    std::string ignored;
    return Next(ignored);
  }
  bool Open(bool object) {
    Container container;
    container.object = object;
    if (!Next(container.path)) return false;
    m_open.push_back(std::move(container));
    return true;
  }
  bool Close() {
    m_open.pop_back();
    return true;
  }

  size_t m_maxArrayLength;
  std::vector<JsonShapeProblem>& m_problems;
  std::vector<Container> m_open;
};

}  // namespace

std::vector<JsonShapeProblem> CheckJsonShape(std::string_view text, size_t maxArrayLength) {
  std::vector<JsonShapeProblem> problems;
  ShapeReader reader(maxArrayLength, problems);
  Json::sax_parse(text, &reader);
  return problems;
}

}  // namespace engine
