#pragma once
// Reading a whole file the game was pointed at (settings, configuration, scripts, content): only a regular file,
// and only up to a size, so a device, a pipe or a huge file can neither hang the game nor fill its memory.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

enum class FileTextError {
  None,
  Missing,     // no such file
  Folder,      // a folder where a file was expected
  NotRegular,  // a device, a pipe, a socket
  TooLarge,    // more than the limit
  Unreadable,  // permission, an I/O error
};

struct FileTextResult {
  std::optional<std::string> text;  // set when the read succeeded
  FileTextError error = FileTextError::None;
  std::string message;  // one clear line for everything but None, without the path: "is a folder"
};

// Follows symbolic links and checks the file it opened (so the file cannot change between the check and the read).
// A FIFO is opened without waiting for a writer. The limit also holds for a file that grows while it is read.
FileTextResult ReadFileText(const std::filesystem::path& path, size_t maxBytes);

}  // namespace engine
