#pragma once
// Process-wide cache of clips keyed by the canonical text of their description, so a sound listed by many
// templates or played by many sources is rendered once. Safe to use from any thread.
//
// Clips are rendered when first played (AudioClip renders on first use of its samples), not at content load;
// WarmUp renders the ones not yet played on a worker thread, so a windowed game rarely renders on its first
// play. With a disk folder set, a rendered clip is also written there under a hash of its description, with
// the description inside to tell a collision or a damaged file from a hit: the next start reads it instead of
// synthesising. Writing goes to a temporary file renamed into place, so a reader sees the old file or the
// whole new one; a file that does not read back exactly is ignored and rewritten. The disk is only a cache:
// a folder that cannot be written costs a render, never an error.
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/platform/background_work.h"

namespace engine {

class ClipCache {
 public:
  static ClipCache& Instance();
  ~ClipCache();

  // Validates, then returns the cached clip or a new one that renders on first use. Throws
  // ClipDescriptionError.
  AudioClipPtr Get(const ClipDescription& description);
  // The same for a description ClipDescription::FromJson gave (its reader holds the rules, so it is not read
  // again); content reads every inline clip this way.
  AudioClipPtr GetRead(const ClipDescription& description);
  size_t Size() const;
  size_t SynthesisCount() const;  // syntheses done since start (or the last Clear)
  size_t DiskReadCount() const;   // clips read from the disk folder instead
  void Clear();                   // clips already handed out stay alive with their holders

  // Empty: no disk cache (the default). Created when first written. `magic` is the first line of every file
  // there, the program's own name for its clip files and their layout's version: a file with another first line is
  // not read (and is written over). A program keeps the line it has written so far, or its players' cached clips
  // are rendered again.
  void SetDiskFolder(const std::filesystem::path& folder, std::string magic);
  std::filesystem::path DiskFolder() const;
  // The cache file a description renders to (in the disk folder).
  static std::string FileName(const ClipDescription& description);

  // Renders every clip not yet rendered as background work on a worker thread; returns at once. Waits for an
  // earlier warm-up. In the browser (one thread) it does nothing: clips render at their first play.
  void WarmUp();
  // Waits for the warm-up to finish (tests; the destructor stops it between clips).
  void WaitForWarmUp();

 private:
  AudioClipPtr Find(const ClipDescription& description, bool validate);
  std::vector<float> Render(const ClipDescription& description, const std::string& key);
  std::optional<std::vector<float>> ReadFile(const std::filesystem::path& file, const std::string& magic,
                                             const std::string& key, size_t frames) const;
  void WriteFile(const std::filesystem::path& file, const std::string& magic, const std::string& key,
                 const std::vector<float>& samples) const;

  mutable std::mutex m_mutex;
  std::unordered_map<std::string, AudioClipPtr> m_clips;
  size_t m_synthesisCount = 0;
  size_t m_diskReadCount = 0;
  std::filesystem::path m_diskFolder;
  std::string m_magic;
  std::mutex m_warmMutex;  // guards m_warm
  BackgroundWork m_warm;
  std::atomic<bool> m_stopWarm{false};
};

}  // namespace engine
