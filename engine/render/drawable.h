#pragma once
// What the render system keeps of the components it draws or advances every frame.
namespace engine {

class Component;
struct RenderQueue;

class Drawable {
 public:
  virtual ~Drawable() = default;
  virtual const Component& drawableComponent() const = 0;  // its layer decides which cameras see it
  // Adds what it shows to one camera's queue (the queue's view is set).
  virtual void AppendTo(RenderQueue& queue) const = 0;
};

// Advanced once a frame after every LateUpdate, whether or not anything is drawn (headless runs too).
class Simulated {
 public:
  virtual ~Simulated() = default;
  virtual void Simulate(float deltaTime, double gameTime) = 0;
};

}  // namespace engine
