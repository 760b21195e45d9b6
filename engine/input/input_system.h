#pragma once
// Opens each frame's input: clears the "this frame" latches, then applies what the backend reports, before any
// Start or Update of the frame runs.
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input_backend.h"

namespace engine {

class InputSystem final : public WorldSystem {
 public:
  SystemPlace Place() const override { return SystemPlace::Input; }
  explicit InputSystem(std::shared_ptr<InputBackend> backend = nullptr) : m_backend(std::move(backend)) {}

  void SetBackend(std::shared_ptr<InputBackend> backend) { m_backend = std::move(backend); }
  InputBackend* backend() const { return m_backend.get(); }

  void OnInput(World& world) override;

 private:
  std::shared_ptr<InputBackend> m_backend;
  std::vector<InputEvent> m_events;  // reused every frame
};

}  // namespace engine
