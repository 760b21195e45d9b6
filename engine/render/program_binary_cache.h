#pragma once
// Linked shader programs kept on disk in the driver's own binary form, so a later start hands the driver its
// earlier work instead of compiling and linking the GLSL again. No graphics library here: the renderer asks
// the driver for the binary and gives it back; this file only names, writes and checks the files.
//
// A file belongs to one key: everything the binary depends on (the driver's vendor, renderer and version
// strings and the program's full sources). Its name is a hash of the key and it holds the key itself, so two
// keys sharing a hash never mix. A file that does not read back exactly as written (missing, empty, cut
// short, longer, another format or key, a changed byte of the binary) is not used: the caller compiles
// instead and writes the file again. Writes go to a temporary file renamed into place, so a reader never sees
// half a file; a folder that cannot be written only costs a compile next time.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct ProgramBinary {
  uint32_t format = 0;  // the driver's enum for the binary's format
  std::vector<uint8_t> bytes;
};

class ProgramBinaryCache {
 public:
  // The folder of the files; empty (the default) turns the cache off. `magic` is the first line of every file,
  // the program's own name for its program files and their layout's version: a file with another first line is
  // not used. A program keeps the line it has written so far, or its players' programs are compiled again.
  static void SetFolder(std::string folder, std::string magic);
  static const std::string& folder();
  static const std::string& magic();

  // The binary stored for `key` in the folder, or false when there is none that reads back exactly.
  static bool Load(const std::string& key, ProgramBinary& out);
  // Keeps `binary` for `key`; false when it could not be written (nothing else happens).
  static bool Store(const std::string& key, const ProgramBinary& binary);
  // Where `key`'s file lives in `folder`.
  static std::string FilePath(const std::string& folder, const std::string& key);

  // The file's contents for `key` under the magic line set with the folder, and back; Decode says why it refused
  // when `why` is given.
  static std::string Encode(const std::string& key, const ProgramBinary& binary);
  static bool Decode(const std::string& data, const std::string& key, ProgramBinary& out, std::string* why = nullptr);
};

}  // namespace engine
