/*
 * Once per rendered frame, passes the elapsed time to the sound service, whose `Tick` collects
 * ended voices and advances the backend.
 */
#include "engine/audio/audio_frame_system.h"

#include "engine/audio/audio.h"
#include "engine/core/time.h"

namespace engine {

void AudioFrameSystem::OnRender(World&) { Audio::System().Tick(Time::UnscaledDeltaTime()); }

AudioFrameSystem& AudioFrameSystem::In(World& world) {
  if (auto* s = world.GetSystem<AudioFrameSystem>()) return *s;
  return *world.AddSystem<AudioFrameSystem>();
}

}  // namespace engine
