/*
 * Loads scene and template files through the fixture's loader and compares the resulting nodes,
 * components and references with the values expected from the data files. Scene tests look at
 * objects built straight into a Scene; template tests first get a TemplateRef and then instantiate
 * it, usually twice, to show that copies share no state. Instance numbers tell the two apart:
 * positive for scene objects, negative for template copies. Probe's static awake counter outlives
 * a test, so it is read before and after the step in question.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Scene.h"
#include "engine/loader/SceneLoaderFixtures.h"
#include "engine/ui/RectTransform.h"

using namespace fixtures;

namespace {

// Compares each component with a small tolerance, because positions and angles that pass through
// transforms pick up rounding errors that an exact comparison would reject.
void expectVec(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

}  // namespace

TEST_F(LoaderTest, SceneFileBuildsNodesComponentsFieldsAndReferences) {
  Scene scene;
  const int awakesBefore = Probe::awakes;
  const std::vector<Node*> tops = loader.loadScene(scene, "scenes/good.json");
  // Stops the test on a wrong size, since tops[0] is read below.
  ASSERT_EQ(tops.size(), 3u);
  EXPECT_EQ(scene.root().childCount(), 3);

  Node* world = scene.find("/World");
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world, tops[0]);
  EXPECT_EQ(world->tag(), "Arena");
  EXPECT_EQ(world->layer(), 3);
  EXPECT_GT(world->instanceId(), 0);
  expectVec(world->localPosition(), {1, 2, 3});
  expectVec(world->localEulerAngles(), {0, 0, 90});
  expectVec(world->localScale(), {2, 2, 2});
  Node* spawn = scene.find("/World/Spawn");
  ASSERT_NE(spawn, nullptr);
  // Being inactive does not hide the node: find returned it by path above.
  EXPECT_FALSE(spawn->activeSelf());
  EXPECT_TRUE(world->activeInHierarchy());

  auto* p = world->getComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_GT(p->instanceId(), 0);
  EXPECT_FLOAT_EQ(p->speed, 4.25f);
  EXPECT_EQ(p->count, 3);
  EXPECT_TRUE(p->on);
  // Brackets and escaped quotes inside a string must come through as plain text, as must
  // characters outside ASCII.
  EXPECT_EQ(p->label, "关卡 [{\"not nesting\"}]");
  EXPECT_EQ(p->v2, Vec2(1, 2));
  EXPECT_EQ(p->v3, Vec3(1, 2, 3));
  EXPECT_EQ(p->tint, Color::rgb(255, 0, 0, 128));
  EXPECT_EQ(p->weights, (std::vector<float>{0.5f, 2}));
  EXPECT_EQ(p->names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(p->points, (std::vector<Vec3>{{0, 0, 1}, {1, 1, 1}}));
  EXPECT_EQ(p->mood, Mood::Angry);
  EXPECT_FLOAT_EQ(p->divisor, 1);  // absent: the code default stays

  // References: node paths within the file; a component reference takes the first of its type.
  EXPECT_EQ(p->target.get(), spawn);
  Node* other = scene.find("/Other");
  // Asserted because the next lines dereference the reference.
  ASSERT_NE(p->buddy.get(), nullptr);
  EXPECT_EQ(&p->buddy->node(), other);
  // Other holds two probes; the label shows that the reference took the first.
  EXPECT_EQ(p->buddy->label, "first");
  ASSERT_EQ(p->waypoints.size(), 3u);
  EXPECT_EQ(p->waypoints[0].get(), spawn);
  EXPECT_EQ(p->waypoints[1].get(), scene.find("/Canvas/Price"));
  // The list keeps its third place as an empty reference rather than dropping it, which is why the
  // size above is 3.
  EXPECT_FALSE(p->waypoints[2]);

  // Records, lists of records, assets, templates.
  EXPECT_EQ(p->best.ballAdded, 2);
  // Compares pointers, so the record must share the registered material and not hold an equal
  // copy.
  EXPECT_EQ(p->best.material, blue);
  ASSERT_EQ(p->tiers.size(), 2u);
  EXPECT_EQ(p->tiers[0].ballAdded, 1);
  EXPECT_EQ(p->tiers[0].weight, 3);
  EXPECT_EQ(p->tiers[0].material, red);
  EXPECT_EQ(p->tiers[0].anchor.get(), spawn);
  EXPECT_EQ(p->tiers[1].ballAdded, 4);
  EXPECT_EQ(p->tiers[1].weight, 1);
  EXPECT_EQ(p->tiers[1].material, nullptr);
  EXPECT_EQ(p->material, red);
  EXPECT_EQ(p->palette, (std::vector<std::shared_ptr<TestMaterial>>{red, blue}));
  ASSERT_TRUE(p->shotTemplate);
  EXPECT_EQ(p->shotTemplate.file(), "templates/bullet.json");
  ASSERT_EQ(p->shotTemplates.size(), 2u);
  EXPECT_EQ(p->shotTemplates[0], p->shotTemplate);  // one cached template
  EXPECT_EQ(p->shotTemplates[1].file(), "templates/echo.json");

  // Hooks ran only once everything was in place.
  EXPECT_TRUE(p->targetSetInAwake);
  EXPECT_FLOAT_EQ(p->speedInAwake, 4.25f);
  // World's probe, the disabled one on Off (awake runs, onEnable does not), and Other's two.
  EXPECT_EQ(Probe::awakes - awakesBefore, 4);
  auto* off = scene.find("/World/Off")->getComponent<Probe>();
  EXPECT_FALSE(off->enabled());
  // 1.5 is the default in Probe, unlike the 4.25 loaded into World's probe.
  EXPECT_FLOAT_EQ(off->speed, 1.5f);

  auto* rect = scene.find("/Canvas/Price")->getComponent<RectTransform>();
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->anchorMin(), Vec2(0, 1));
  EXPECT_EQ(rect->anchorMax(), Vec2(1, 1));
  EXPECT_EQ(rect->pivot(), Vec2(0.5f, 1));
  EXPECT_EQ(rect->anchoredPosition(), Vec2(0, -40));
  EXPECT_EQ(rect->sizeDelta(), Vec2(-20, 120));
  // A node whose file entry gives no rect gets no RectTransform, even when a child of it has one.
  EXPECT_EQ(scene.find("/Canvas")->getComponent<RectTransform>(), nullptr);

  // No expectation follows: the loaded scene just has to get through a frame without throwing.
  scene.runFrame(1.0f / 60);
}

TEST_F(LoaderTest, SceneLoadAddsToWhatTheSceneHolds) {
  Scene scene;
  Node* existing = scene.createNode("Other");
  loader.loadScene(scene, "scenes/good.json");
  // One node made by hand plus the three top nodes of the file.
  EXPECT_EQ(scene.root().childCount(), 4);
  // The file's "/Other" is its own node, not the one already in the scene.
  auto* p = scene.find("/World")->getComponent<Probe>();
  EXPECT_NE(&p->buddy->node(), existing);
  EXPECT_EQ(p->buddy->label, "first");
}

TEST_F(LoaderTest, TemplateCopiesAreFreshIndependentAndReferToThemselves) {
  Scene scene;
  const TemplateRef bullet = loader.loadTemplate("templates/bullet.json");
  ASSERT_TRUE(bullet);
  Node* parent = scene.createNode("Holder");
  parent->setPosition({10, 0, 0});

  // The cast gives both list entries the type Node*; with a bare nullptr the list's element type
  // could not be deduced. The null entry stands for instantiating straight into the scene.
  for (Node* holder : {static_cast<Node*>(nullptr), parent}) {
    SCOPED_TRACE(holder ? "with a parent" : "without a parent");
    const int awakesBefore = Probe::awakes;
    Node* a = holder ? bullet.instantiate(*holder) : bullet.instantiate(scene);
    Node* b = holder ? bullet.instantiate(*holder) : bullet.instantiate(scene);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->parent(), holder ? holder : &scene.root());
    EXPECT_EQ(a->name(), "Bullet");
    EXPECT_EQ(a->tag(), "Ball");
    expectVec(a->localPosition(), {0, 5, 0});
    // The local position stays (0, 5, 0) in both passes; under the holder at x = 10 the world
    // position becomes (10, 5, 0).
    expectVec(a->position(), holder ? Vec3(10, 5, 0) : Vec3(0, 5, 0));
    // Two copies with one probe each give two awakes. Awakes run while making the template would
    // not show here, as the count is taken after loading it.
    EXPECT_EQ(Probe::awakes - awakesBefore, 2);

    for (Node* copy : {a, b}) {
      Node* trail = copy->find("Trail");
      ASSERT_NE(trail, nullptr);
      auto* probe = copy->getComponent<Probe>();
      auto* follower = trail->getComponent<Follower>();
      ASSERT_NE(probe, nullptr);
      ASSERT_NE(follower, nullptr);
      EXPECT_LT(copy->instanceId(), 0);
      EXPECT_LT(trail->instanceId(), 0);
      EXPECT_LT(probe->instanceId(), 0);
      EXPECT_LT(follower->instanceId(), 0);
      // References inside the template must lead to the objects of the same copy. If they still
      // pointed at the prototype or at the other copy, this comparison would fail.
      EXPECT_EQ(probe->target.get(), trail);
      EXPECT_FALSE(probe->buddy);
      EXPECT_EQ(follower->leader.get(), copy);
      EXPECT_EQ(follower->probe.get(), probe);
      EXPECT_TRUE(probe->targetSetInAwake);
    }
    // Changing one copy must leave the other at 9, the speed both started with.
    a->getComponent<Probe>()->speed = 1;
    EXPECT_FLOAT_EQ(b->getComponent<Probe>()->speed, 9);
  }
  // The second pass alone used the holder, and it made two copies.
  EXPECT_EQ(parent->childCount(), 2);
  // Objects made outside instantiation are numbered as usual again.
  EXPECT_GT(scene.createNode("After")->instanceId(), 0);
}

// Instance numbers in the order a build makes objects: a node, its components, then each child.
void collectIds(const Node& node, std::vector<int>& ids) {
  // The order matters: the test below expects the numbers collected here to fall by one at each
  // step.
  ids.push_back(node.instanceId());
  for (const auto& c : node.components()) ids.push_back(c->instanceId());
  for (const auto& child : node.children()) collectIds(*child, ids);
}

// The same template, once copied from its prototype and once (holding a component that cannot be
// copied) built from its file: both give the same fresh, self-referring objects in build order.
TEST_F(LoaderTest, TemplateInstancesCopyEveryValueAndReferToThemselves) {
  for (const char* file : {"templates/squad.json", "templates/squad_unique.json"}) {
    SCOPED_TRACE(file);
    const TemplateRef squad = loader.loadTemplate(file);
    ASSERT_TRUE(squad);
    Scene scene;
    Node* a = squad.instantiate(scene);
    Node* b = squad.instantiate(scene);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);

    for (Node* copy : {a, b}) {
      Node* left = copy->find("Left");
      Node* tip = copy->find("Left/Tip");
      ASSERT_NE(left, nullptr);
      ASSERT_NE(tip, nullptr);
      EXPECT_FALSE(copy->activeSelf());
      EXPECT_FALSE(left->activeSelf());
      // activeSelf gives the node's own flag, so Tip reads as active although Left and the top
      // node are not.
      EXPECT_TRUE(tip->activeSelf());
      expectVec(left->localEulerAngles(), {0, 0, 33.3f});
      expectVec(left->localScale(), {2, 2, 1});
      auto* rect = copy->getComponent<RectTransform>();
      ASSERT_NE(rect, nullptr);
      EXPECT_EQ(rect->pivot(), Vec2(0, 1));
      EXPECT_EQ(rect->sizeDelta(), Vec2(30, 40));

      auto* probe = copy->getComponent<Probe>();
      ASSERT_NE(probe, nullptr);
      EXPECT_FLOAT_EQ(probe->speed, 4);
      EXPECT_EQ(probe->label, "a label longer than a short string");
      EXPECT_EQ(probe->mood, Mood::Angry);
      EXPECT_EQ(probe->material, red);
      ASSERT_EQ(probe->waypoints.size(), 3u);
      EXPECT_EQ(probe->waypoints[0].get(), left);
      EXPECT_EQ(probe->waypoints[1].get(), copy);
      EXPECT_EQ(probe->waypoints[2].get(), tip);
      EXPECT_EQ(probe->best.ballAdded, 2);
      EXPECT_EQ(probe->best.anchor.get(), tip);
      ASSERT_EQ(probe->tiers.size(), 3u);
      EXPECT_EQ(probe->tiers[0].anchor.get(), copy);
      // An empty anchor inside a list of records must stay empty while its neighbours are pointed
      // at the new copy.
      EXPECT_FALSE(probe->tiers[1].anchor);
      EXPECT_EQ(probe->tiers[1].weight, 3);
      EXPECT_EQ(probe->tiers[2].anchor.get(), left);
      EXPECT_EQ(probe->buddy.get(), tip->getComponent<Probe>());
      ASSERT_NE(copy->getComponent<Plain>(), nullptr);
      EXPECT_FALSE(copy->getComponent<Plain>()->enabled());
      ASSERT_NE(tip->getComponent<Follower>(), nullptr);
      EXPECT_EQ(tip->getComponent<Follower>()->leader.get(), left);
      // Of the two files, one has a Unique on Right and the other does not, so the value is
      // checked where the component exists. The node Right itself must be present in both.
      if (auto* unique = copy->find("Right")->getComponent<Unique>()) {
        EXPECT_EQ(unique->value, 5);
      }

      std::vector<int> ids;
      collectIds(*copy, ids);
      ASSERT_EQ(ids.size(), 10u);
      // Numbers count downwards: if the first object is -5, the tenth must be -14.
      for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], ids[0] - static_cast<int>(i)) << "object " << i;
    }
    // The second copy's objects are numbered right after the first's.
    std::vector<int> first;
    collectIds(*a, first);
    // Continuing that example, a first copy ending at -14 makes the second start at -15, so
    // nothing else used up a number in between.
    EXPECT_EQ(b->instanceId(), first.back() - 1);

    // A list element and a long string both own heap memory, so a shallow copy would show up here
    // as a change in b.
    a->getComponent<Probe>()->tiers[0].ballAdded = 40;
    a->getComponent<Probe>()->label = "changed";
    EXPECT_EQ(b->getComponent<Probe>()->tiers[0].ballAdded, 1);
    EXPECT_EQ(b->getComponent<Probe>()->label, "a label longer than a short string");
  }
}

TEST_F(LoaderTest, TemplateFileIsReadOnceAndCached) {
  // The process id keeps test processes running at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("tugshot-loader-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "templates");
  std::filesystem::copy_file(dataRoot() + "/templates/bullet.json", dir / "templates/bullet.json",
                             std::filesystem::copy_options::overwrite_existing);
  SceneLoader tempLoader(types, assets, dir);
  const TemplateRef first = tempLoader.loadTemplate("templates/bullet.json");
  // With the files gone, the second load below can succeed only from what the loader kept in
  // memory.
  std::filesystem::remove_all(dir);

  // The extra "./" spells the same file differently, so the cache has to match paths after
  // normalising them.
  const TemplateRef again = tempLoader.loadTemplate("templates/./bullet.json");
  EXPECT_EQ(again, first);
  Scene scene;
  Node* copy = again.instantiate(scene);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->find("Trail"), nullptr);
}

TEST_F(LoaderTest, TemplateNamingItselfLoads) {
  // The probe in this file names the file itself as its shot template, so loading must not follow
  // that reference without end.
  const TemplateRef echo = loader.loadTemplate("templates/echo.json");
  Scene scene;
  Node* copy = echo.instantiate(scene);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getComponent<Probe>()->shotTemplate, echo);
}

TEST_F(LoaderTest, EmptyTemplateRefInstantiatesNothing) {
  Scene scene;
  EXPECT_EQ(TemplateRef().instantiate(scene), nullptr);
  EXPECT_EQ(scene.root().childCount(), 0);
}

TEST_F(LoaderTest, ValidationBuildsNothingInAnyLiveScene) {
  const int awakesBefore = Probe::awakes;
  // The good scene must pass without throwing, and the unchanged counter shows that no probe was
  // awakened on the way.
  loader.validateScene("scenes/good.json");
  EXPECT_EQ(Probe::awakes, awakesBefore);
}
