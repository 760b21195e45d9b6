#include <gtest/gtest.h>

#include <string>

#include "engine/content/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"

namespace type_names_test {
struct Widget : engine::Component {};  // registered under a name that is not its class name
struct Unnamed : engine::Component {};
}  // namespace type_names_test

ENGINE_REGISTER_COMPONENT(type_names_test::Widget, "ShopWidget", [](engine::TypeBuilder<type_names_test::Widget>&) {});

namespace {

using namespace engine;

// The name a component type carries in logs, messages and find-by-name is the one it is registered under.
TEST(ComponentTypeNames, TheContentRegistryIsTheOneSourceOfTheName) {
  World world;
  GameObject* go = world.CreateGameObject("Shop");
  struct Case {
    Component* component;
    const char* name;
  };
  const Case cases[] = {
      {go->AddComponent<type_names_test::Widget>(), "ShopWidget"},
      {go->AddComponent<Rigidbody>(), "Rigidbody"},
      {go->AddComponent<Image>(), "Image"},
      {&go->transform(), "Transform"},
      {go->AddComponent<type_names_test::Unnamed>(), "Component"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(c.component->TypeName(), c.name);
    const TypeInfo* info = TypeRegistry::Instance().Find(std::type_index(typeid(*c.component)));
    if (info) {
      EXPECT_EQ(info->name(), c.name);
    }
  }
  EXPECT_EQ(go->GetComponentByTypeName("ShopWidget"), cases[0].component);
  EXPECT_EQ(go->GetComponentByTypeName("Widget"), nullptr);
}

}  // namespace
