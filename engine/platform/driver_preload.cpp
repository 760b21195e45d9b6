#include "engine/platform/driver_preload.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

// Owned by root and writable by no one else: what the system's package manager installs.
bool OnlySystemCanChange(const struct stat& st) { return st.st_uid == 0 && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0; }

}  // namespace

DriverPreload::~DriverPreload() {
  if (m_loading.valid()) m_loading.wait();
}

void DriverPreload::Start(const std::string& listFile) {
#if !defined(__EMSCRIPTEN__)
  std::vector<std::string> list = ReadList(listFile);
  if (list.empty()) return;
  m_loading = std::async(std::launch::async, [list = std::move(list)] {
    // The list is in load order, each library before those it needs: loaded from its end, every library comes
    // alone, so the loader's lock (which holds up any thread's start and any other load) is held in short turns.
    std::vector<std::string> loaded;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
      if (!Refusal(*it).empty()) continue;
      std::error_code ec;
      // The file that was checked, not whatever a link points to by the time it is opened.
      const fs::path real = fs::canonical(*it, ec);
      // Kept loaded: the window's driver takes the same library when it asks for it.
      if (!ec && dlopen(real.c_str(), RTLD_NOW | RTLD_LOCAL)) loaded.insert(loaded.begin(), *it);
    }
    return loaded;
  });
#else
  (void)listFile;
#endif
}

const std::vector<std::string>& DriverPreload::Wait() {
  if (m_loading.valid()) m_loaded = m_loading.get();
  return m_loaded;
}

std::vector<std::string> DriverPreload::LoadedObjects() {
  std::vector<std::string> objects;
#if !defined(__EMSCRIPTEN__)
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        // The program itself has an empty name and the vDSO no path.
        if (info->dlpi_name && info->dlpi_name[0] == '/')
          static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        return 0;
      },
      &objects);
#endif
  return objects;
}

std::vector<std::string> DriverPreload::ReadList(const std::string& listFile) {
  std::vector<std::string> paths;
  std::ifstream in(listFile);
  std::string line;
  if (!in || !std::getline(in, line) || line != FORMAT_LINE) return paths;
  // A list is a few dozen lines; a longer file is not one of these.
  while (std::getline(in, line) && paths.size() < 256) {
    if (!line.empty() && line[0] == '/') paths.push_back(line);
  }
  return paths;
}

bool DriverPreload::WriteList(const std::string& listFile, const std::vector<std::string>& paths) {
  std::error_code ec;
  const fs::path file = listFile;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  fs::path temporary = file;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    if (!out) return false;
    out << FORMAT_LINE << '\n';
    for (const std::string& path : paths) out << path << '\n';
    if (!out.flush()) {
      out.close();
      fs::remove(temporary, ec);
      return false;
    }
  }
  fs::rename(temporary, file, ec);
  if (ec) fs::remove(temporary, ec);
  return !ec;
}

std::vector<std::string> DriverPreload::NextList(const std::vector<std::string>& preloaded,
                                                 const std::vector<std::string>& before,
                                                 const std::vector<std::string>& after) {
  std::vector<std::string> next = preloaded;
  const std::set<std::string> earlier(before.begin(), before.end());
  for (const std::string& path : after)
    if (!earlier.count(path) && std::find(next.begin(), next.end(), path) == next.end()) next.push_back(path);
  return next;
}

std::string DriverPreload::Refusal(const std::string& path) {
  if (path.empty() || path[0] != '/') return "not an absolute path";
  std::error_code ec;
  const fs::path real = fs::canonical(path, ec);
  struct stat st {};
  if (ec || stat(real.c_str(), &st) != 0) return "missing";
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  if (!OnlySystemCanChange(st)) return "a file others than the system can change";
  for (fs::path folder = real.parent_path();; folder = folder.parent_path()) {
    if (stat(folder.c_str(), &st) != 0 || !OnlySystemCanChange(st)) return "in a folder others than the system can change";
    if (folder == folder.root_path()) break;
  }
  return {};
}

}  // namespace engine
