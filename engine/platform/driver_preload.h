#pragma once
// The libraries that opening a window loaded at an earlier start (the graphics driver's: with a software
// rasteriser they bring a whole compiler along), loaded again on a worker at the next start while the program
// reads its content and probes the display, so that opening the window finds them mapped and relocated instead
// of loading them itself. Relocating those libraries is most of a window's opening there.
//
// The list lives in a file of the cache folder, so anything that can write there could name other code to load.
// Only files the system installed are loaded: a regular file owned by root and writable by no one else, in
// folders that are alike all the way up. A changed list can therefore make a start load nothing but the system's
// own libraries, and an entry that is refused, gone or fails to load is only not preloaded. Without dynamic
// loading (the browser) nothing is preloaded or recorded.
#include <future>
#include <string>
#include <vector>

namespace engine {

class DriverPreload {
 public:
  DriverPreload() = default;
  ~DriverPreload();  // waits for the worker
  DriverPreload(const DriverPreload&) = delete;
  DriverPreload& operator=(const DriverPreload&) = delete;

  // Starts loading the libraries `listFile` names on a worker; nothing when the file is missing or not a list.
  void Start(const std::string& listFile);
  // Waits for the worker; the libraries it loaded, in the list's order.
  const std::vector<std::string>& Wait();

  // The shared objects loaded in this process now, in load order (the program itself and the vDSO left out).
  static std::vector<std::string> LoadedObjects();
  // The list in `listFile`: its first line is the format's, then one absolute path a line. Empty when the file is
  // missing or is not such a list.
  static std::vector<std::string> ReadList(const std::string& listFile);
  // Writes `paths` as the list in `listFile` (through a temporary file renamed into place); false when it could
  // not be written.
  static bool WriteList(const std::string& listFile, const std::vector<std::string>& paths);
  // The next list: what the preload loaded, then what opening the window loaded (in `after`, not in `before`).
  static std::vector<std::string> NextList(const std::vector<std::string>& preloaded,
                                           const std::vector<std::string>& before,
                                           const std::vector<std::string>& after);
  // Why `path` is not loaded ahead, or empty when it may be.
  static std::string Refusal(const std::string& path);

  static constexpr const char* FORMAT_LINE = "window-libraries 1";

 private:
  std::future<std::vector<std::string>> m_loading;
  std::vector<std::string> m_loaded;
};

}  // namespace engine
