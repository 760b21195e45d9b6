/*
 * Stores load errors in the order they arrive and turns them into printable lines. The file also
 * builds the JSON pointers that say where in a document an error sits, one token per call.
 */
#include "engine/content/content_error.h"

#include <algorithm>

namespace engine {

std::string ContentError::ToString() const {
  return file + ": " + (path.empty() ? std::string("/") : path) + ": " + message;
}

void ContentErrorList::Add(std::string file, std::string path, std::string message) {
  m_errors.push_back({std::move(file), std::move(path), std::move(message)});
}

void ContentErrorList::Append(const ContentErrorList& other) {
  m_errors.insert(m_errors.end(), other.m_errors.begin(), other.m_errors.end());
}

void ContentErrorList::SortByFile(size_t from) {
  // Also covers an empty list; past this point the start iterator lies inside the vector.
  if (from >= m_errors.size()) return;
  std::stable_sort(m_errors.begin() + static_cast<std::ptrdiff_t>(from), m_errors.end(),
                   [](const ContentError& a, const ContentError& b) { return a.file < b.file; });
}

std::string ContentErrorList::ToString() const {
  std::string out;
  for (const auto& e : m_errors) out += e.ToString() + "\n";
  return out;
}

std::string JsonPathJoin(std::string_view path, std::string_view key) {
  std::string out(path);
  out += '/';
  for (char c : key) {
    // Escapes character by character from the original key, so an added "~" is not escaped again:
    // "a/b~c" becomes "a~1b~0c".
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

std::string JsonPathJoin(std::string_view path, size_t index) {
  return std::string(path) + "/" + std::to_string(index);
}

}  // namespace engine
