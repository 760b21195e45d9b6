#include "game/services/json_lines_file.h"

#include "engine/core/log.h"

namespace Corvane::Integration {

JsonLinesFile::~JsonLinesFile() {
  if (m_file) std::fclose(m_file);
}

void JsonLinesFile::Append(const nlohmann::ordered_json& value) {
  if (m_failed) return;
  if (!m_file) {
    std::error_code ec;
    std::filesystem::create_directories(m_path.parent_path(), ec);
    m_file = std::fopen(m_path.string().c_str(), "ab");
    if (!m_file) {
      m_failed = true;
      engine::Log::Error("Cannot write the service record " + m_path.string() + "; its events are not kept.");
      return;
    }
  }
  // Invalid UTF-8 in a text is replaced rather than thrown: a record line is never worth a lost event.
  const std::string line = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  std::fwrite(line.data(), 1, line.size(), m_file);
  std::fflush(m_file);
}

}  // namespace Corvane::Integration
