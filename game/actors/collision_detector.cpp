/*
 * Passes each contact the engine reports straight on to the bound event, and registers the
 * component so that content can fill in that event's calls.
 */
#include "game/actors/collision_detector.h"

#include "engine/content/type_registry.h"
#include "engine/core/persistent_call.h"

namespace Corvane::Dueling {

void CollisionDetector::OnCollisionEnter(const engine::Collision& collision) { OnContactEvent.Invoke(collision); }

}  // namespace Corvane::Dueling

ENGINE_REGISTER_COMPONENT(Corvane::Dueling::CollisionDetector, "CollisionDetector",
                          [](engine::TypeBuilder<Corvane::Dueling::CollisionDetector>& t) {
                            // Replaces a plain field: content supplies a list of calls, which is
                            // moved into the event.
                            t.Setter("OnContactEvent", [](Corvane::Dueling::CollisionDetector& d,
                                                          std::vector<engine::PersistentCall> calls) {
                              d.OnContactEvent.SetPersistentCalls(std::move(calls));
                            });
                          });
