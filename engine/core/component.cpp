/*
 * Connects a component to the world that runs it. Enabling, routines and delayed calls are
 * forwarded through the owning GameObject, so they need m_gameObject, which is null until the
 * component is attached. The type names sit apart in one table shared by the whole process, filled
 * by NameType and read by TypeName.
 */
#include "engine/core/component.h"

#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return m_gameObject->transform(); }
World& Component::world() const { return m_gameObject->world(); }
const std::string& Component::name() const { return m_gameObject->name(); }

void Component::SetEnabled(bool value) {
  if (m_enabled == value) return;
  m_enabled = value;
  // Comes before the activity check, so routines also stop when the object is inactive.
  if (!value) world().StopRoutines(*this);  // routines live only while their component is enabled
  if (!m_gameObject->activeInHierarchy()) return;
  if (value) {
    // A component that has not awoken is left alone while a batch is open; one already awake is
    // enabled at once.
    if (m_awoken || world().m_batchDepth == 0) world().AwakeAndEnable(*this);
  } else {
    world().DisableComponent(*this);
  }
}

bool Component::IsActiveAndEnabled() const { return m_enabled && m_awoken && m_gameObject->activeInHierarchy(); }

CoroutineHandle Component::StartCoroutine(Coroutine routine) { return world().StartRoutine(*this, std::move(routine)); }
void Component::StopCoroutine(CoroutineHandle handle) { world().StopRoutine(handle); }
void Component::StopAllCoroutines() { world().StopRoutines(*this); }
void Component::Invoke(std::function<void()> fn, float delaySeconds) {
  // The negative interval sets this call apart from InvokeRepeating, which passes its own.
  world().AddInvoke(*this, std::move(fn), delaySeconds, -1.0f);
}
void Component::InvokeRepeating(std::function<void()> fn, float delaySeconds, float repeatSeconds) {
  world().AddInvoke(*this, std::move(fn), delaySeconds, repeatSeconds);
}
void Component::CancelInvoke() { world().CancelInvokes(*this); }
bool Component::IsInvoking() const { return world().HasInvokes(*this); }

namespace {
// Filled by static initialisers (the content registrations), hence a function.
std::unordered_map<std::type_index, std::string>& TypeNames() {
  static std::unordered_map<std::type_index, std::string> names;
  return names;
}
}  // namespace

void Component::NameType(std::type_index type, std::string name) { TypeNames()[type] = std::move(name); }

const char* Component::TypeName() const {
  const auto& names = TypeNames();
  // typeid(*this) gives the dynamic type, so a derived class finds its own entry.
  auto it = names.find(std::type_index(typeid(*this)));
  return it == names.end() ? "Component" : it->second.c_str();
}

}  // namespace engine
