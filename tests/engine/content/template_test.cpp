/*
 * Builds object trees from the good test folder and checks what the instances hold. The fixture
 * opens the content; a test then takes a template from the database and instantiates it in the
 * fixture's World, or goes by way of Resources or LoadScene. The probe components act as
 * witnesses: their fields show how references were bound, and the values they copy in Awake show
 * that binding came first. Resources works through the current database, a setting outside the
 * fixture, so it must be set before use and cleared after.
 */
#include "engine/content/template.h"

#include <gtest/gtest.h>

#include "engine/content/asset_database.h"
#include "engine/content/content.h"
#include "engine/content/resources.h"
#include "engine/core/world.h"
#include "probe_types.h"

namespace engine {
namespace {

class TemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    content = Content::Open(std::string(DUEL_TEST_DATA_DIR) + "/content/good");
    // A failed ASSERT in SetUp keeps the test body from running, so the tests need not check the
    // content again.
    ASSERT_TRUE(content.ok()) << content.errors().ToString();
    db = content.database();
  }
  std::shared_ptr<const Template> Gunman() const { return db->FindTemplate("templates/gunman"); }

  Content content;
  std::shared_ptr<const AssetDatabase> db;
  // Declared last and so destroyed first, while the database and the content still exist.
  World world;
};

TEST_F(TemplateTest, BindsFieldsPathReferencesAndAssetReferences) {
  GameObject* root = Gunman()->Instantiate(world);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "Gunman");
  EXPECT_EQ(root->layer(), 8);
  EXPECT_EQ(root->transform().position(), Vector3(0, 1, 0));
  auto* body = root->GetComponent<probe::Body>();
  ASSERT_NE(body, nullptr);
  EXPECT_FLOAT_EQ(body->mass, 80.0f);

  Transform* right = root->transform().Find("Body/RightHand");
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(body->hand.Get(), right->gameObject().GetComponent<probe::Hand>());
  EXPECT_EQ(body->hand->grip, 2);
  EXPECT_EQ(body->handObject.Get(), &right->gameObject());
  EXPECT_EQ(body->self.Get(), body);
  ASSERT_EQ(body->hands.size(), 2u);
  EXPECT_EQ(body->hands[0]->grip, 1);  // "#Body/LeftHand" without a type: the first component that fits
  EXPECT_EQ(body->hands[1]->grip, 2);

  ASSERT_NE(body->weapon, nullptr);
  EXPECT_EQ(body->weapon->id(), "weapons/revolver");
  EXPECT_EQ(body->weapon->damage, 25);
  ASSERT_NE(body->weapon->bullet, nullptr);
  EXPECT_FLOAT_EQ(body->weapon->bullet->speed, 300.0f);
  // The gunman holds the revolver and the revolver names the gunman's template, so references
  // between files may form a circle. The pointer comparison on the next line shows that the
  // definition is shared and not copied into the instance.
  EXPECT_EQ(body->weapon->Template.get(), Gunman().get());
  EXPECT_EQ(body->weapon.get(), db->Get<probe::Weapon>("weapons/revolver").get());
}

TEST_F(TemplateTest, AwakeSeesFieldValuesAndResolvedReferences) {
  GameObject* root = Gunman()->Instantiate(world);
  auto* body = root->GetComponent<probe::Body>();
  EXPECT_FLOAT_EQ(body->awakeMass, 80.0f);
  EXPECT_TRUE(body->awakeHandSet);
  EXPECT_EQ(body->awakeCount, 1);
}

TEST_F(TemplateTest, TwoInstancesAreIndependentTrees) {
  GameObject* a = Gunman()->Instantiate(world);
  GameObject* b = Gunman()->Instantiate(world);
  ASSERT_NE(a, b);
  auto* bodyA = a->GetComponent<probe::Body>();
  auto* bodyB = b->GetComponent<probe::Body>();
  EXPECT_EQ(bodyA->hand.Get(), a->transform().Find("Body/RightHand")->gameObject().GetComponent<probe::Hand>());
  EXPECT_EQ(bodyB->hand.Get(), b->transform().Find("Body/RightHand")->gameObject().GetComponent<probe::Hand>());
  EXPECT_NE(bodyA->hand.Get(), bodyB->hand.Get());
  bodyA->mass = 1;
  bodyA->hand->grip = 7;
  EXPECT_FLOAT_EQ(bodyB->mass, 80.0f);
  EXPECT_EQ(bodyB->hand->grip, 2);
  world.DestroyImmediate(a);
  // B's reference points into B's own tree, so it outlives A.
  EXPECT_TRUE(bodyB->hand);
  EXPECT_EQ(world.roots().size(), 1u);
}

TEST_F(TemplateTest, PlacesTheRootAtAWorldPoseUnderAParent) {
  GameObject* holder = world.CreateGameObject("Holder");
  holder->transform().SetPosition({10, 0, 0});
  // The pose is in world space: under a holder at x = 10 the root must still end at x = 1, not 11.
  // The 90 degree turn about y brings forward from +z to +x.
  GameObject* root = Gunman()->Instantiate(world, Vector3(1, 2, 3), Quaternion::Euler(0, 90, 0), &holder->transform());
  EXPECT_EQ(root->transform().parent(), &holder->transform());
  Vector3 p = root->transform().position();
  EXPECT_NEAR(p.x, 1, 1e-5f);
  EXPECT_NEAR(p.y, 2, 1e-5f);
  EXPECT_NEAR(p.z, 3, 1e-5f);
  Vector3 f = root->transform().forward();
  EXPECT_NEAR(f.x, 1, 1e-5f);
  // Without a pose the root keeps the template's local pose under the parent.
  GameObject* local = Gunman()->Instantiate(world, &holder->transform());
  // The template's own position (0, 1, 0) is added to the holder's (10, 0, 0).
  EXPECT_NEAR(local->transform().position().x, 10, 1e-5f);
  EXPECT_NEAR(local->transform().position().y, 1, 1e-5f);
}

TEST_F(TemplateTest, NestedTemplatesKeepTheirOwnReferencesAndTakeOverrides) {
  GameObject* posse = db->GetTemplate("templates/posse").Instantiate(world);
  ASSERT_NE(posse, nullptr);
  Transform* guard = posse->transform().Find("Guard");
  ASSERT_NE(guard, nullptr);
  EXPECT_EQ(guard->localPosition(), Vector3(2, 0, 0));  // override of the nested root's pose
  auto* guardBody = guard->gameObject().GetComponent<probe::Body>();
  ASSERT_NE(guardBody, nullptr);
  // "#" inside the nested template is the nested root, not the posse.
  EXPECT_EQ(guardBody->self.Get(), guardBody);
  EXPECT_EQ(guardBody->hand.Get(), guard->Find("Body/RightHand")->gameObject().GetComponent<probe::Hand>());
  // The posse's own reference walks into the nested tree.
  auto* posseBody = posse->GetComponent<probe::Body>();
  EXPECT_EQ(posseBody->hand.Get(), guardBody->hand.Get());
  EXPECT_EQ(posseBody->spawn.get(), Gunman().get());
  // Children added to a nested instance, and the inactive second copy that never woke.
  ASSERT_NE(guard->Find("Hat"), nullptr);
  EXPECT_EQ(guard->Find("Hat")->gameObject().GetComponent<probe::Hand>()->grip, 9);
  Transform* second = posse->transform().Find("Gunman");
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->gameObject().activeSelf());
  // An inactive object gets no Awake, yet its hand is set, so binding does not depend on waking.
  EXPECT_EQ(second->gameObject().GetComponent<probe::Body>()->awakeCount, 0);
  EXPECT_TRUE(second->gameObject().GetComponent<probe::Body>()->hand);
}

TEST_F(TemplateTest, ResourcesLoadTemplatesByName) {
  content.MakeCurrent();
  TemplateRef manager = Resources::Load("Manager");
  ASSERT_TRUE(manager);
  GameObject* go = manager.Instantiate(world);
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->GetComponent<probe::Hand>()->grip, 5);
  LogCapture capture;
  EXPECT_FALSE(Resources::Load("Nope"));
  // With no current database, a name that loaded a moment ago now fails; the two failed loads give
  // the two log lines counted below. This also keeps the fixture's content from staying current
  // for later tests.
  AssetDatabase::SetCurrent(nullptr);
  EXPECT_FALSE(Resources::Load("Manager"));
  EXPECT_EQ(capture.Lines().size(), 2u);
}

TEST_F(TemplateTest, SceneLoadsThroughTheWorld) {
  content.Install(world);
  GameObject* old = world.CreateGameObject("Old");
  Ref<GameObject> oldRef(old);
  ASSERT_TRUE(world.LoadScene("Arena"));
  // A Ref turns false once its object is gone, so this shows that loading a scene removes what was
  // in the world before.
  EXPECT_FALSE(oldRef);
  EXPECT_EQ(world.activeSceneName(), "Arena");
  ASSERT_EQ(world.roots().size(), 3u);
  GameObject* referee = world.roots()[0];
  GameObject* left = world.roots()[1];
  EXPECT_EQ(left->name(), "Left");
  EXPECT_EQ(world.roots()[2]->name(), "Right");
  EXPECT_EQ(left->transform().position(), Vector3(-2, 0, 0));
  auto* refereeBody = referee->GetComponent<probe::Body>();
  // The referee is the first root and its hand belongs to the second, so the reference can be
  // resolved only once the later root exists. awakeHandSet shows that this still happens before
  // the referee's Awake.
  EXPECT_EQ(refereeBody->hand.Get(), left->transform().Find("Body/RightHand")->gameObject().GetComponent<probe::Hand>());
  EXPECT_TRUE(refereeBody->awakeHandSet);
  EXPECT_FALSE(world.LoadScene("Missing"));
}

}  // namespace
}  // namespace engine
