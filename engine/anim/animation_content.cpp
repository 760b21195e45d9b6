// Content fields of the animation types, declared once.
#include <memory>

#include "engine/anim/animation_event_logger.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller_loader.h"
#include "engine/content/type_registry.h"

namespace engine {

// The "controller" object of a controller file, read by the controller parser so that every problem inside
// it is reported with its own JSON pointer.
struct AnimatorGraphValue {
  // Null until Parse succeeds. The "controller" setter below dereferences it without a check, so
  // it relies on running only after a successful parse.
  std::shared_ptr<AnimatorController> graph;
};

template <>
struct ContentValue<AnimatorGraphValue> {
  // Builds into a fresh controller and hands it over only on success, so a failed read leaves
  // `out` untouched. `path` becomes the prefix of each JSON pointer the graph reader reports.
  static bool Parse(const Json& j, ParsedValue<AnimatorGraphValue>& out, ParseContext& ctx, const std::string& path) {
    auto graph = std::make_shared<AnimatorController>();
    if (!ReadAnimatorGraph(j, *graph, ctx.errors(), ctx.file(), path)) return false;
    out.value.graph = std::move(graph);
    return true;
  }
};

}  // namespace engine

ENGINE_REGISTER_DEFINITION(engine::AnimatorController, "AnimatorController",
                           [](engine::TypeBuilder<engine::AnimatorController>& t) {
                             t.Setter("controller",
                                      [](engine::AnimatorController& c, engine::AnimatorGraphValue v) {
                                        // Only these two vectors are copied, so whatever the
                                        // Definition base of `c` already holds stays as it was.
                                        c.parameters = v.graph->parameters;
                                        c.layers = v.graph->layers;
                                      })
                                 .Required();
                           });

ENGINE_REGISTER_ENUM(engine::AnimatorUpdateMode, "AnimatorUpdateMode",
                     {{"Normal", engine::AnimatorUpdateMode::Normal},
                      {"UnscaledTime", engine::AnimatorUpdateMode::UnscaledTime}});

ENGINE_REGISTER_COMPONENT(engine::Animator, "Animator", [](engine::TypeBuilder<engine::Animator>& t) {
  // The controller, speed and update mode are private in Animator, so they go through its setters,
  // and a speed from content gets the same limits as one set from code. keepStateOnDisable is a
  // public member and is bound directly.
  t.Setter("controller",
           [](engine::Animator& a, engine::AssetRef<engine::AnimatorController> c) { a.SetController(std::move(c)); })
      .Setter("speed", [](engine::Animator& a, float speed) { a.SetSpeed(speed); })
      .Setter("updateMode", [](engine::Animator& a, engine::AnimatorUpdateMode mode) { a.SetUpdateMode(mode); })
      .Field("keepStateOnDisable", &engine::Animator::keepStateOnDisable);
});

ENGINE_REGISTER_COMPONENT(engine::AnimationEventLogger, "AnimationEventLogger",
                          [](engine::TypeBuilder<engine::AnimationEventLogger>& t) {
                            // A plain public member, so it needs no setter.
                            t.Field("prefix", &engine::AnimationEventLogger::prefix);
                          });
