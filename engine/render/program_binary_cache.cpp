/*
 * Stores driver-made program binaries in one folder, a file per key, and hands one back only once
 * its contents pass a chain of checks. SetFolder fills the process-wide folder and magic line that
 * loading and storing work from, so it has to run first. Store passes its data through Encode and
 * renames the result into place; Load finds the same path through FilePath and passes the bytes to
 * Decode. Encode and Decode mirror each other, so a change of layout has to touch both, along with
 * the magic line.
 */
#include "engine/render/program_binary_cache.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Layout: the magic line, then the key's length, the binary's format, its length and its FNV-1a hash as
// decimal lines, then the key and the binary's bytes. The hash catches a changed byte a length check cannot.
// Far above any real program's binary (tens of kilobytes): a damaged length line must not ask for gigabytes.
constexpr uint64_t kMaxBinaryBytes = 64u << 20;

// Unsigned overflow wraps modulo 2^64, which the hash relies on. It gives both the file names and
// the stored checksum, so changing it orphans the files already on disk.
uint64_t Fnv1a(const void* data, size_t size) {
  uint64_t h = 14695981039346656037ull;
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

std::string& Folder() {
  static std::string folder;
  return folder;
}

std::string& Magic() {
  static std::string magic;
  return magic;
}

// Reads one decimal line at `pos`, moving past it; false unless it is digits only and ends in a newline.
bool ReadNumber(const std::string& data, size_t& pos, uint64_t& out) {
  size_t end = data.find('\n', pos);
  // Twenty digits is the longest a 64-bit value can be, so anything longer is refused before
  // parsing.
  if (end == std::string::npos || end == pos || end - pos > 20) return false;
  uint64_t value = 0;
  for (size_t i = pos; i < end; ++i) {
    if (data[i] < '0' || data[i] > '9') return false;
    uint64_t digit = uint64_t(data[i] - '0');
    // Tests for overflow before multiplying. With value 1844674407370955161, a digit of 5 gives
    // exactly UINT64_MAX and passes, while 6 is refused.
    if (value > (UINT64_MAX - digit) / 10) return false;
    value = value * 10 + digit;
  }
  out = value;
  pos = end + 1;
  return true;
}

bool Refuse(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

}  // namespace

// The magic must hold no newline, because Decode compares it with the text before the first one.
void ProgramBinaryCache::SetFolder(std::string folder, std::string magic) {
  Folder() = std::move(folder);
  Magic() = std::move(magic);
}
const std::string& ProgramBinaryCache::folder() { return Folder(); }
const std::string& ProgramBinaryCache::magic() { return Magic(); }

// Sixteen hex digits, ".program" and the terminator take 25 of the 32 characters.
std::string ProgramBinaryCache::FilePath(const std::string& folder, const std::string& key) {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.program", static_cast<unsigned long long>(Fnv1a(key.data(), key.size())));
  return (fs::path(folder) / name).string();
}

std::string ProgramBinaryCache::Encode(const std::string& key, const ProgramBinary& binary) {
  std::string out = Magic() + "\n" + std::to_string(key.size()) + "\n" + std::to_string(binary.format) +
                    "\n" + std::to_string(binary.bytes.size()) + "\n" +
                    std::to_string(Fnv1a(binary.bytes.data(), binary.bytes.size())) + "\n";
  out += key;
  out.append(reinterpret_cast<const char*>(binary.bytes.data()), binary.bytes.size());
  return out;
}

// Writes to out only after the last check, so a refused file leaves the caller's binary as it was.
bool ProgramBinaryCache::Decode(const std::string& data, const std::string& key, ProgramBinary& out,
                                std::string* why) {
  size_t pos = data.find('\n');
  if (pos == std::string::npos || data.compare(0, pos, Magic()) != 0) return Refuse(why, "not a program file");
  ++pos;
  uint64_t keyLength = 0, format = 0, length = 0, hash = 0;
  if (!ReadNumber(data, pos, keyLength) || !ReadNumber(data, pos, format) || !ReadNumber(data, pos, length) ||
      !ReadNumber(data, pos, hash))
    return Refuse(why, "damaged header");
  // Zero length is refused here just as Store refuses to write an empty binary.
  if (format > UINT32_MAX || length == 0 || length > kMaxBinaryBytes) return Refuse(why, "damaged header");
  // ReadNumber leaves pos at most at the end of data, so the subtraction cannot wrap.
  if (keyLength != key.size() || data.size() - pos < keyLength || data.compare(pos, keyLength, key) != 0)
    return Refuse(why, "made for another program or driver");
  pos += keyLength;
  if (data.size() - pos != length) return Refuse(why, data.size() - pos < length ? "cut short" : "longer than it says");
  if (Fnv1a(data.data() + pos, length) != hash) return Refuse(why, "binary changed");
  out.format = static_cast<uint32_t>(format);
  out.bytes.assign(data.begin() + static_cast<std::ptrdiff_t>(pos), data.end());
  return true;
}

bool ProgramBinaryCache::Load(const std::string& key, ProgramBinary& out) {
  if (Folder().empty()) return false;
  std::ifstream in(FilePath(Folder(), key), std::ios::binary);
  if (!in) return false;
  std::error_code ec;
  auto size = fs::file_size(FilePath(Folder(), key), ec);
  // Bounds the read before the whole file goes into memory. The 256 spare bytes cover the magic
  // line and the four number lines, which take at most 84 bytes.
  if (ec || size > kMaxBinaryBytes + key.size() + 256) return false;
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Decode(data, key, out);
}

bool ProgramBinaryCache::Store(const std::string& key, const ProgramBinary& binary) {
  if (Folder().empty() || binary.bytes.empty()) return false;
  std::error_code ec;
  // The error is not checked here: if the folder is still missing, opening the temporary file
  // fails below.
  fs::create_directories(Folder(), ec);
  fs::path file = FilePath(Folder(), key);
  fs::path temporary = file;
  // The thread's id goes into the name so that threads storing the same key at once do not write
  // into one temporary file.
  temporary += "." + std::to_string(std::hash<std::thread::id>()(std::this_thread::get_id())) + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    std::string data = Encode(key, binary);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    // Flushing brings out a late write error, such as a full disk, before the rename can publish
    // the file. The stream is closed before the remove, and by the end of the block before the
    // rename, since Windows may refuse either on an open file.
    if (!out.flush()) {
      out.close();
      fs::remove(temporary, ec);
      return false;
    }
  }
  fs::rename(temporary, file, ec);
  if (ec) {
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace engine
