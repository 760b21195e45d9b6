#include "engine/audio/clip_cache.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <thread>

#include <fmt/format.h>

#include "engine/audio/clip_synthesis.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

uint64_t Fnv1a(const std::string& text) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

ClipCache& ClipCache::Instance() {
  static ClipCache cache;
  return cache;
}

ClipCache::~ClipCache() {
  m_stopWarm = true;
  std::lock_guard lock(m_warmMutex);
  m_warm.Wait();
}

AudioClipPtr ClipCache::Get(const ClipDescription& description) { return Find(description, true); }

AudioClipPtr ClipCache::GetRead(const ClipDescription& description) { return Find(description, false); }

AudioClipPtr ClipCache::Find(const ClipDescription& description, bool validate) {
  // Only validated descriptions are stored, so a hit needs no validation.
  std::string key = description.CacheKey();
  {
    std::lock_guard lock(m_mutex);
    if (auto it = m_clips.find(key); it != m_clips.end()) return it->second;
  }
  if (validate) description.Validate(description.name.empty() ? std::string() : "sound '" + description.name + "'");
  std::string name = description.name.empty() ? "clip" : description.name;
  auto frames = static_cast<size_t>(std::max(description.FrameCount(), 0));
  AudioClipPtr clip = std::make_shared<const AudioClip>(
      std::move(name), description.sampleRate, frames,
      [this, description, key] { return Render(description, key); });
  // A racing duplicate is harmless: the first one stored wins and the other is never rendered.
  std::lock_guard lock(m_mutex);
  return m_clips.try_emplace(std::move(key), std::move(clip)).first->second;
}

std::vector<float> ClipCache::Render(const ClipDescription& description, const std::string& key) {
  fs::path folder;
  std::string magic;
  {
    std::lock_guard lock(m_mutex);
    folder = m_diskFolder;
    magic = m_magic;
  }
  fs::path file = folder.empty() ? fs::path() : folder / FileName(description);
  auto frames = static_cast<size_t>(std::max(description.FrameCount(), 0));
  if (!file.empty()) {
    if (auto samples = ReadFile(file, magic, key, frames)) {
      std::lock_guard lock(m_mutex);
      ++m_diskReadCount;
      return std::move(*samples);
    }
  }
  // Outside the lock: one long clip must not hold up other threads.
  std::vector<float> samples = SynthesizeClip(description);
  {
    std::lock_guard lock(m_mutex);
    ++m_synthesisCount;
  }
  if (!file.empty()) WriteFile(file, magic, key, samples);
  return samples;
}

std::string ClipCache::FileName(const ClipDescription& description) {
  return fmt::format("{:016x}.clip", Fnv1a(description.CacheKey()));
}

// Layout: the magic line, the description's key line, the frame count as text on a line, then the samples
// as raw floats of this machine (a cache is not carried between machines).
std::optional<std::vector<float>> ClipCache::ReadFile(const fs::path& file, const std::string& magic,
                                                      const std::string& key, size_t frames) const {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string firstLine, storedKey, count;
  if (!std::getline(in, firstLine) || firstLine != magic) return std::nullopt;
  if (!std::getline(in, storedKey) || storedKey != key) return std::nullopt;
  if (!std::getline(in, count) || count != std::to_string(frames)) return std::nullopt;
  std::vector<float> samples(frames);
  const auto bytes = static_cast<std::streamsize>(frames * sizeof(float));
  if (!in.read(reinterpret_cast<char*>(samples.data()), bytes) || in.gcount() != bytes) return std::nullopt;
  if (in.peek() != std::ifstream::traits_type::eof()) return std::nullopt;  // longer than it says
  return samples;
}

void ClipCache::WriteFile(const fs::path& file, const std::string& magic, const std::string& key,
                          const std::vector<float>& samples) const {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  fs::path temporary = file;
  temporary += fmt::format(".{}.tmp", std::hash<std::thread::id>()(std::this_thread::get_id()));
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return;
    out << magic << '\n' << key << '\n' << samples.size() << '\n';
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
    if (!out.flush()) {
      out.close();
      fs::remove(temporary, ec);
      return;
    }
  }
  fs::rename(temporary, file, ec);
  if (ec) fs::remove(temporary, ec);
}

size_t ClipCache::Size() const {
  std::lock_guard lock(m_mutex);
  return m_clips.size();
}

size_t ClipCache::SynthesisCount() const {
  std::lock_guard lock(m_mutex);
  return m_synthesisCount;
}

size_t ClipCache::DiskReadCount() const {
  std::lock_guard lock(m_mutex);
  return m_diskReadCount;
}

void ClipCache::Clear() {
  std::lock_guard lock(m_mutex);
  m_clips.clear();
  m_synthesisCount = 0;
  m_diskReadCount = 0;
}

void ClipCache::SetDiskFolder(const fs::path& folder, std::string magic) {
  std::lock_guard lock(m_mutex);
  m_diskFolder = folder;
  m_magic = std::move(magic);
}

fs::path ClipCache::DiskFolder() const {
  std::lock_guard lock(m_mutex);
  return m_diskFolder;
}

void ClipCache::WarmUp() {
#ifdef __EMSCRIPTEN__
  // In the browser background work runs between frames on the one thread: rendering every clip there would
  // only move the cost into the first frames. Each clip renders at its first play instead.
  return;
#endif
  std::vector<AudioClipPtr> pending;
  {
    std::lock_guard lock(m_mutex);
    for (const auto& [key, clip] : m_clips)
      if (!clip->rendered()) pending.push_back(clip);
  }
  std::lock_guard lock(m_warmMutex);
  m_warm.Wait();
  if (pending.empty()) return;
  m_warm.Start([this, pending = std::move(pending)] {
    for (const AudioClipPtr& clip : pending) {
      if (m_stopWarm) return;
      clip->data();
    }
  });
}

void ClipCache::WaitForWarmUp() {
  std::lock_guard lock(m_warmMutex);
  m_warm.Wait();
}

}  // namespace engine
