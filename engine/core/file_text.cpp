/*
 * Opens the path once, checks the open descriptor, then reads in chunks until end of file.
 * Failures go through Failed, which leaves text unset. Only the last return sets text, so an empty
 * file yields an empty string, not an absent one.
 */
#include "engine/core/file_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

FileTextResult Failed(FileTextError error, std::string message) {
  FileTextResult result;
  result.error = error;
  result.message = std::move(message);
  return result;
}

FileTextResult Unreadable(int error) {
  return Failed(FileTextError::Unreadable, std::string("cannot be read: ") + std::strerror(error));
}

}  // namespace

FileTextResult ReadFileText(const std::filesystem::path& path, size_t maxBytes) {
  const auto tooLarge = [maxBytes] {
    return Failed(FileTextError::TooLarge, "is larger than " + std::to_string(maxBytes) + " bytes, the most it may hold");
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // ENOTDIR means a parent in the path is not a folder, as in a.txt/b.
    if (errno == ENOENT || errno == ENOTDIR) return Failed(FileTextError::Missing, "does not exist");
    return Unreadable(errno);
  }
  // Closes on every return below, after errno has already been passed to Unreadable.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return Unreadable(errno);
  if (S_ISDIR(st.st_mode)) return Failed(FileTextError::Folder, "is a folder, not a file");
  // Devices and pipes can be endless (/dev/zero) or never end (/dev/urandom, a FIFO without a writer).
  if (!S_ISREG(st.st_mode)) return Failed(FileTextError::NotRegular, "is not a regular file");
  if (st.st_size > static_cast<off_t>(maxBytes)) return tooLarge();
  std::string text;
  text.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Unreadable(errno);
    if (n == 0) break;
    // Tested before appending, so text never exceeds the limit: with maxBytes 10, 8 bytes held
    // plus 3 read are refused, 8 plus 2 accepted.
    if (text.size() + static_cast<size_t>(n) > maxBytes) return tooLarge();
    text.append(buffer, static_cast<size_t>(n));
  }
  FileTextResult result;
  result.text = std::move(text);
  return result;
}

}  // namespace engine
