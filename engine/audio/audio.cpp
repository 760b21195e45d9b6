#include "engine/audio/audio.h"

#include <memory>

namespace engine {
namespace {

std::unique_ptr<AudioSystem>& Service() {
  static std::unique_ptr<AudioSystem> service;
  return service;
}

}  // namespace

void Audio::InitBackend(bool headless) {
  Service().reset();  // the old device closes before a new one opens
  Service() = std::make_unique<AudioSystem>(headless);
}

AudioSystem& Audio::System() {
  if (!Service()) Service() = std::make_unique<AudioSystem>(true);
  return *Service();
}

AudioSystem* Audio::SystemIfAny() { return Service().get(); }

void Audio::Shutdown() { Service().reset(); }

}  // namespace engine
