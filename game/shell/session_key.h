#pragma once
// A validity token shared by its holders: Die or Refresh invalidates it for every holder at once, and a dead key
// never comes back to life.
#include <memory>

namespace Corvane::Controlling::Core {

class SessionKey {
 public:
  explicit SessionKey(bool _alive) : alive(_alive) {}

  static std::shared_ptr<SessionKey> Fresh();

  bool Alive() const { return alive; }
  void Die() { alive = false; }
  // Kills this key and hands out a new live one; the caller replaces its key with the result.
  std::shared_ptr<SessionKey> Refresh();

 private:
  bool alive;
};

}  // namespace Corvane::Controlling::Core
