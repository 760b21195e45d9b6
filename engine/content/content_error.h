#pragma once
// Load errors of content files. Every problem found while loading names the file, the JSON pointer of the
// offending value (e.g. "/objects/2/components/0/mass") and what was expected; a load collects all of them.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ContentError {
  std::string file;     // as given to the loader (relative to the content root when loaded from one)
  std::string path;     // JSON pointer; "" is the whole document
  std::string message;

  // "file: /json/path: message" (the path part is "/" for the whole document).
  std::string ToString() const;
};

class ContentErrorList {
 public:
  void Add(std::string file, std::string path, std::string message);
  void Append(const ContentErrorList& other);
  bool empty() const { return m_errors.empty(); }
  size_t size() const { return m_errors.size(); }
  const std::vector<ContentError>& errors() const { return m_errors; }
  auto begin() const { return m_errors.begin(); }
  auto end() const { return m_errors.end(); }
  // Orders the errors from index `from` on by file, keeping the order within each file.
  void SortByFile(size_t from = 0);
  // One error per line.
  std::string ToString() const;

 private:
  std::vector<ContentError> m_errors;
};

// Appends one reference token to a JSON pointer, escaping "~" and "/" as the pointer syntax requires.
std::string JsonPathJoin(std::string_view path, std::string_view key);
std::string JsonPathJoin(std::string_view path, size_t index);

}  // namespace engine
