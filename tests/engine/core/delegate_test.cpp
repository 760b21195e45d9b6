/*
 * Checks when two delegates count as equal and what a call does once the target is gone. A
 * delegate made from a method compares by target and method, one made from a lambda by target and
 * key.
 */
#include <gtest/gtest.h>

#include "engine/core/delegate.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

struct Listener : Component {
  int a = 0, b = 0;
  void OnA(int v) { a += v; }
  void OnB(int v) { b += v; }
};

TEST(Delegate, IdentityIsTargetAndOperation) {
  World world;
  auto* x = world.CreateGameObject("X")->AddComponent<Listener>();
  auto* y = world.CreateGameObject("Y")->AddComponent<Listener>();
  using D = Delegate<void(int)>;
  EXPECT_EQ(D::Bind(x, &Listener::OnA), D::Bind(x, &Listener::OnA));
  EXPECT_FALSE(D::Bind(x, &Listener::OnA) == D::Bind(x, &Listener::OnB));
  EXPECT_FALSE(D::Bind(x, &Listener::OnA) == D::Bind(y, &Listener::OnA));
  int calls = 0;
  auto lambdaA = D::Make(x, "count", [&](int) { ++calls; });
  auto lambdaB = D::Make(x, "count", [&](int) { calls += 100; });
  // The bodies differ but play no part in equality. Each delegate still runs its own: lambdaA adds
  // 1, not 100.
  EXPECT_EQ(lambdaA, lambdaB) << "same target and key";
  lambdaA(1);
  EXPECT_EQ(calls, 1);
}

TEST(Delegate, BoundToADestroyedComponentDoesNothing) {
  World world;
  auto* go = world.CreateGameObject("X");
  auto* x = go->AddComponent<Listener>();
  auto d = Delegate<void(int)>::Bind(x, &Listener::OnA);
  d(2);
  EXPECT_EQ(x->a, 2);
  // This frees the component at once, so x dangles from here on and only the delegate may be used.
  world.DestroyImmediate(go);
  EXPECT_FALSE(d.IsAlive());
  d(5);  // must not touch freed memory
}

}  // namespace
