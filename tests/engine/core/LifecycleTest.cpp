/*
 * Drives a scene through creation, activation, reparenting, destruction, retirement and revival,
 * and compares the exact order of component hooks with the one expected. A recording component
 * appends a line per hook to a log; a test acts on the scene, runs frames by hand and takes the
 * log, which empties it for the next step. Within a frame the expected order is start,
 * fixedUpdate, update, lateUpdate, with removals at the end. Many expectations depend on how many
 * frames have already run, since that settles whether a fixed step falls due. Later tests check
 * sibling order, instance numbers and path look-up instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace {

using Lines = std::vector<std::string>;

// With fixed steps of 0.02 s, frame 1 holds 0.0167 s and has none; frame 2 reaches 0.0333 s and
// has one, carrying 0.0133 s over; frame 3 reaches 0.03 s and has one again. Another value here
// would change the fixedUpdate lines expected below.
constexpr float kFrame = 1.0f / 60;

// Writes "name.hook" for every hook it receives.
struct Recorder : engine::Component {
  Recorder(Lines* log, std::string name) : log(log), name(std::move(name)) {}
  // Borrowed, not owned. onDisable and onDestroy still write through it while the scene is torn
  // down, so the log must outlive the scene.
  Lines* log;
  std::string name;
  // Runs after the "update" line is written, so whatever it causes is logged after that line. It
  // may stay empty.
  std::function<void(Recorder&)> onUpdate;

  void note(const char* hook) { log->push_back(name + "." + hook); }
  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override { note("start"); }
  void fixedUpdate() override { note("fixedUpdate"); }
  void update() override {
    note("update");
    if (onUpdate) onUpdate(*this);
  }
  void lateUpdate() override { note("lateUpdate"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }
};

struct LifecycleTest : ::testing::Test {
  // Declared before the scene and so destroyed after it, which lets components still alive at the
  // end of a test note their last hooks.
  Lines log;
  engine::Scene scene;
  Recorder* add(engine::Node* node, const std::string& name) {
    return node->addComponent<Recorder>(&log, name);
  }
  // Hands over the lines so far and leaves the log empty, so the next expectation sees just what
  // happened since. Tests also call it and drop the result to discard hooks from their setup.
  Lines take() { return std::exchange(log, {}); }
};

TEST_F(LifecycleTest, HooksRunInCreationOrderAndLateComponentsStartNextFrame) {
  // No fixed step in the first frame (1/60 < 0.02), one in the second.
  engine::Node* n1 = scene.createNode("n1");
  engine::Node* n2 = scene.createNode("n2");
  Recorder* a = add(n1, "a");
  add(n2, "b");
  EXPECT_EQ(take(), (Lines{"a.awake", "a.onEnable", "b.awake", "b.onEnable"}));

  // This makes c in the middle of frame 1's update pass. c awakes and is enabled on the spot,
  // hence its lines between a.update and b.update, but the start pass has gone by, so it gets no
  // start, update or lateUpdate until frame 2.
  a->onUpdate = [&](Recorder&) {
    if (scene.time().frameCount() == 1) add(scene.createNode("n3"), "c");
  };
  scene.runFrame(kFrame);
  EXPECT_EQ(take(), (Lines{"a.start", "b.start", "a.update", "c.awake", "c.onEnable", "b.update",
                           "a.lateUpdate", "b.lateUpdate"}));
  // Frame 2 opens with c's start, ahead of the fixed step, so c takes part in the fixed step as
  // well. It comes last in each pass because it was made last.
  scene.runFrame(kFrame);
  EXPECT_EQ(take(), (Lines{"c.start", "a.fixedUpdate", "b.fixedUpdate", "c.fixedUpdate", "a.update",
                           "b.update", "c.update", "a.lateUpdate", "b.lateUpdate", "c.lateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyOnceEnabled) {
  Recorder* a = add(scene.createNode("n"), "a");
  // The component was added enabled on an active node, so awake and onEnable have already run.
  // Switching it off before the first frame must hold back its start.
  a->setEnabled(false);
  EXPECT_EQ(take(), (Lines{"a.awake", "a.onEnable", "a.onDisable"}));
  scene.runFrame(kFrame);
  EXPECT_TRUE(take().empty());
  a->setEnabled(true);
  // The frame run while the component was disabled still advanced time, so this second frame has a
  // fixed step. Awake does not come again; start comes for the first time.
  scene.runFrame(kFrame);
  EXPECT_EQ(take(), (Lines{"a.onEnable", "a.start", "a.fixedUpdate", "a.update", "a.lateUpdate"}));
}

TEST_F(LifecycleTest, ComponentsThatComeToRunDuringAStartPassStartInCreationOrder) {
  // "early" waits inactive from before "s"; s's start wakes it and makes "late". The pass has
  // gone by early, so it starts in the next pass; late, made after s, starts in this one.
  engine::Node* sleeping = scene.createNode("sleeping");
  // Switched off before "early" is added, so that component does not even awake until the node is
  // switched on.
  sleeping->setActive(false);
  add(sleeping, "early");
  Recorder* s = add(scene.createNode("s"), "s");
  engine::Node* lateNode = scene.createNode("lateNode");
  take();
  struct Starter : engine::Component {
    // Set after the component is added, which is early enough because start waits for the next
    // frame. An empty function here would throw when start calls it.
    std::function<void()> work;
    void start() override { work(); }
  };
  s->node().addComponent<Starter>()->work = [&] {
    // The components were made in the order early, s, this starter, late, so the pass stands
    // between s and late when this runs. Both awake at once, but late lies ahead of the pass and
    // is reached in it, while early lies behind.
    sleeping->setActive(true);
    add(lateNode, "late");
  };
  scene.runFrame(kFrame);
  EXPECT_EQ(take(), (Lines{"s.start", "early.awake", "early.onEnable", "late.awake", "late.onEnable", "late.start",
                           "s.update", "late.update", "s.lateUpdate", "late.lateUpdate"}));
  // Although early starts a frame later than the others, it leads the fixedUpdate, update and
  // lateUpdate passes: their order follows creation, not the time of starting.
  scene.runFrame(kFrame);
  EXPECT_EQ(take(), (Lines{"early.start", "early.fixedUpdate", "s.fixedUpdate", "late.fixedUpdate", "early.update",
                           "s.update", "late.update", "early.lateUpdate", "s.lateUpdate", "late.lateUpdate"}));
}

TEST_F(LifecycleTest, AComponentDestroyedWhileWaitingToStartNeverStartsAndTheOthersKeepTheirTurn) {
  // s's start destroys "next", waiting later in this pass, and wakes "early", which the pass
  // has gone by; early is destroyed before the next pass. "last" starts in this one.
  engine::Node* sleeping = scene.createNode("sleeping");
  sleeping->setActive(false);
  Recorder* early = add(sleeping, "early");
  Recorder* s = add(scene.createNode("s"), "s");
  struct Starter : engine::Component {
    std::function<void()> work;
    void start() override { work(); }
  };
  auto* starter = s->node().addComponent<Starter>();
  Recorder* next = add(scene.createNode("next"), "next");
  add(scene.createNode("last"), "last");
  // The components waiting to start change on both sides of the pass while it runs: one ahead is
  // removed and one behind is added. The pass must still go on to "last".
  starter->work = [&] {
    scene.destroyImmediate(next->node());
    sleeping->setActive(true);
  };
  take();
  scene.runFrame(kFrame);
  EXPECT_EQ(take(), (Lines{"s.start", "next.onDisable", "next.onDestroy", "early.awake", "early.onEnable",
                           "last.start", "s.update", "last.update", "s.lateUpdate", "last.lateUpdate"}));
  // early is awake and enabled but has not started, so destroying it must also drop its pending
  // start. The next take() discards its onDisable and onDestroy lines.
  scene.destroyImmediate(early->node());
  take();
  scene.runFrame(kFrame);
  EXPECT_EQ(take(), (Lines{"s.fixedUpdate", "last.fixedUpdate", "s.update", "last.update", "s.lateUpdate",
                           "last.lateUpdate"}));
}

// A scene torn down before its components started: each goes with onDisable and onDestroy, none
// starts, and one that a hook brings to run on the way (waking it to start) goes as well.
TEST(SceneTeardown, ComponentsWaitingToStartGoWithTheirHooksAndNeverStart) {
  // Lives outside the block, so it can be read after the scene's destructor has written the last
  // hooks.
  Lines log;
  {
    engine::Scene scene;
    engine::Node* sleeping = scene.createNode("sleeping");
    sleeping->setActive(false);
    sleeping->addComponent<Recorder>(&log, "woken");
    auto* waker = scene.createNode("waker")->addComponent<Recorder>(&log, "waker");
    scene.createNode("last")->addComponent<Recorder>(&log, "last");
    struct Waker : engine::Component {
      engine::Node* sleeping = nullptr;
      // Runs in the middle of the teardown. "sleeping" is the first top node and goes last, so the
      // pointer still holds here, and its component awakes in a scene that is already going away.
      void onDestroy() override { sleeping->setActive(true); }
    };
    // This component comes after the recorder on the same node, so its onDestroy follows the
    // "waker.onDestroy" line and the lines of "woken" come after that.
    waker->node().addComponent<Waker>()->sleeping = sleeping;
    log.clear();
  }
  // Torn down from the last top node: "last", then "waker" (which wakes "sleeping"), then "sleeping".
  EXPECT_EQ(log, (Lines{"last.onDisable", "last.onDestroy", "waker.onDisable", "waker.onDestroy", "woken.awake",
                        "woken.onEnable", "woken.onDisable", "woken.onDestroy"}));
}

TEST_F(LifecycleTest, AComponentWaitingInactiveStartsWhenItRunsAgainAndHooksSkipOnlyTheAbsentOnes) {
  // A component that overrides only lateUpdate gets it every frame; the others stay in order.
  struct LateOnly : engine::Component {
    Lines* log;
    explicit LateOnly(Lines* l) : log(l) {}
    void lateUpdate() override { log->push_back("late.lateUpdate"); }
  };
  engine::Node* n = scene.createNode("n");
  Recorder* a = add(n, "a");
  n->addComponent<LateOnly>(&log);
  // Both components awoke when they were added, but no frame has run, so their starts are still
  // pending when the node goes inactive. The two frames that follow must neither run those starts
  // nor lose them.
  n->setActive(false);
  scene.runFrame(kFrame);
  scene.runFrame(kFrame);
  take();
  n->setActive(true);
  scene.runFrame(kFrame);
  EXPECT_EQ(take(), (Lines{"a.onEnable", "a.start", "a.fixedUpdate", "a.update", "a.lateUpdate", "late.lateUpdate"}));
  scene.runFrame(kFrame);
  scene.runFrame(kFrame);
  // The log was not taken between the last two frames, so one line from each makes two.
  EXPECT_EQ(std::count(log.begin(), log.end(), "late.lateUpdate"), 2);
  a->setEnabled(false);
  take();
  scene.runFrame(kFrame);
  EXPECT_EQ(take(), (Lines{"late.lateUpdate"}));
}

TEST_F(LifecycleTest, ATypeThatLeavesAHookTakesOnlyItsOwnKindAlongAndOverridersKeepTheirOrder) {
  // LateOnly overrides lateUpdate only; Late2 derives from it and overrides update too.
  struct LateOnly : engine::Component {
    Lines* log;
    std::string name;
    LateOnly(Lines* l, std::string n) : log(l), name(std::move(n)) {}
    void lateUpdate() override { log->push_back(name + ".lateUpdate"); }
  };
  // Inherits the lateUpdate override and adds one for update, so the two classes need different
  // sets of hooks although one derives from the other. Dropping update for the base class must not
  // drop it for this one.
  struct Late2 : LateOnly {
    using LateOnly::LateOnly;
    void update() override { log->push_back(name + ".update"); }
  };
  engine::Node* on = scene.createNode("on");
  engine::Node* off = scene.createNode("off");
  off->setActive(false);
  on->addComponent<LateOnly>(&log, "a");
  off->addComponent<LateOnly>(&log, "waiting");  // inactive while the type leaves update
  on->addComponent<Late2>(&log, "b");
  scene.runFrame(kFrame);
  EXPECT_EQ(take(), (Lines{"b.update", "a.lateUpdate", "b.lateUpdate"}));
  // Made later, or woken later, the plain kind still gets what it overrides, in creation order.
  on->addComponent<LateOnly>(&log, "c");
  // "waiting" was made between a and b, so once active it takes its turn between them and not at
  // the end. c, made last, comes last.
  off->setActive(true);
  scene.runFrame(kFrame);
  scene.runFrame(kFrame);
  EXPECT_EQ(take(), (Lines{"b.update", "a.lateUpdate", "waiting.lateUpdate", "b.lateUpdate", "c.lateUpdate",
                           "b.update", "a.lateUpdate", "waiting.lateUpdate", "b.lateUpdate", "c.lateUpdate"}));
}

TEST_F(LifecycleTest, ActivationFollowsTheHierarchy) {
  engine::Node* parent = scene.createNode("parent");
  engine::Node* child = scene.createNode("child", parent);
  engine::Node* grandchild = scene.createNode("grandchild", child);
  add(parent, "p");
  add(grandchild, "g");
  take();

  // This changes the node's own flag alone: child keeps activeSelf while activeInHierarchy turns
  // false for it and for grandchild. child has no component, so the hooks come from p and then g,
  // parent first.
  parent->setActive(false);
  EXPECT_FALSE(parent->activeSelf());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_FALSE(grandchild->activeInHierarchy());
  EXPECT_EQ(take(), (Lines{"p.onDisable", "g.onDisable"}));

  // A node switched off under an inactive parent stays off when the parent comes back.
  child->setActive(false);
  parent->setActive(true);
  EXPECT_EQ(take(), (Lines{"p.onEnable"}));
  EXPECT_FALSE(grandchild->activeInHierarchy());
  // g has been disabled since the parent went off, and child's own flag kept it so when the parent
  // came back. Its onEnable therefore comes now, without a second awake.
  child->setActive(true);
  EXPECT_TRUE(grandchild->activeInHierarchy());
  EXPECT_EQ(take(), (Lines{"g.onEnable"}));

  // Inactive nodes get no frame hooks; a component first awakes when its node first runs.
  parent->setActive(false);
  take();
  add(grandchild, "late");
  scene.runFrame(kFrame);
  EXPECT_TRUE(take().empty());
  parent->setActive(true);
  EXPECT_EQ(take(), (Lines{"p.onEnable", "g.onEnable", "late.awake", "late.onEnable"}));
  // This is the scene's second frame, so a fixed step falls due. p and g start here too, because
  // they were inactive during the one frame run before.
  scene.runFrame(kFrame);
  EXPECT_EQ(take(), (Lines{"p.start", "g.start", "late.start", "p.fixedUpdate", "g.fixedUpdate",
                           "late.fixedUpdate", "p.update", "g.update", "late.update", "p.lateUpdate",
                           "g.lateUpdate", "late.lateUpdate"}));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveNodeDisables) {
  engine::Node* off = scene.createNode("off");
  off->setActive(false);
  engine::Node* n = scene.createNode("n");
  add(n, "a");
  take();
  // The node takes on the activity of its new parent inside the call, without a frame. Its own
  // flag stays on, which is why moving it back is enough to enable it again.
  n->setParent(off);
  EXPECT_FALSE(n->activeInHierarchy());
  EXPECT_EQ(take(), (Lines{"a.onDisable"}));
  n->setParent(nullptr);
  EXPECT_TRUE(n->activeInHierarchy());
  EXPECT_EQ(take(), (Lines{"a.onEnable"}));
}

TEST_F(LifecycleTest, DestroyKeepsTheSubtreeAliveUntilTheEndOfTheFrame) {
  engine::Node* parent = scene.createNode("parent");
  engine::Node* child = scene.createNode("child", parent);
  // Refs and not plain pointers, because the objects are gone by the time they are tested: a Ref
  // turns false once its object has been destroyed.
  engine::Ref<engine::Node> parentRef(parent), childRef(child);
  engine::Ref<Recorder> a(add(parent, "a")), b(add(child, "b"));
  Recorder* killer = add(scene.createNode("killer"), "k");
  scene.runFrame(kFrame);
  take();

  killer->onUpdate = [&](Recorder&) {
    if (scene.time().frameCount() != 2) return;
    // The call removes nothing yet. Both refs still hold right after it, and a and b go on to
    // their lateUpdate before the removal at the end of the frame.
    scene.destroy(*parentRef);
    EXPECT_TRUE(parentRef);
    EXPECT_TRUE(childRef);
  };
  scene.runFrame(kFrame);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_EQ(scene.find("parent"), nullptr);
  // The doomed components still take the rest of the frame, then go with their hooks.
  EXPECT_EQ(take(), (Lines{"a.fixedUpdate", "b.fixedUpdate", "k.fixedUpdate", "a.update", "b.update",
                           "k.update", "a.lateUpdate", "b.lateUpdate", "k.lateUpdate", "a.onDisable",
                           "b.onDisable", "b.onDestroy", "a.onDestroy"}));
}

TEST_F(LifecycleTest, DestroyImmediateClearsTheSubtreeAtOnce) {
  engine::Node* parent = scene.createNode("parent");
  engine::Node* child = scene.createNode("child", parent);
  engine::Ref<engine::Node> parentRef(parent), childRef(child);
  engine::Ref<Recorder> a(add(parent, "a")), b(add(child, "b"));
  engine::Ref<Recorder> other(add(scene.createNode("other"), "o"));
  take();
  // The subtree is first disabled from the parent down and then destroyed from the child up, so
  // the parent's onDestroy runs after its child's.
  scene.destroyImmediate(*parent);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_TRUE(other);
  EXPECT_EQ(scene.root().childCount(), 1);
  EXPECT_EQ(take(), (Lines{"a.onDisable", "b.onDisable", "b.onDestroy", "a.onDestroy"}));
  scene.runFrame(kFrame);
  EXPECT_EQ(take(), (Lines{"o.start", "o.update", "o.lateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsNode) {
  engine::Node* n = scene.createNode("n");
  engine::Ref<Recorder> a(add(n, "a")), b(add(n, "b"));
  take();
  scene.destroyImmediate(*a);
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);
  EXPECT_EQ(n->getComponent<Recorder>(), b.get());
  // Asked for between frames, the removal waits for the end of the next one. b has not started
  // yet, so it still starts and takes that whole frame first; no fixed step shows because it is
  // the scene's first frame.
  scene.destroy(*b);
  EXPECT_TRUE(b);
  scene.runFrame(kFrame);
  EXPECT_FALSE(b);
  EXPECT_EQ(n->components().size(), 0u);
  EXPECT_EQ(take(), (Lines{"a.onDisable", "a.onDestroy", "b.start", "b.update", "b.lateUpdate",
                           "b.onDisable", "b.onDestroy"}));
}

TEST_F(LifecycleTest, ARetiredNodeWaitsOnItsShelfAndComesBackAsANewCopy) {
  engine::Node* shelf = scene.createNode("shelf");
  // Retiring demands an inactive shelf, since a node moved under an active one would go on
  // running.
  shelf->setActive(false);
  engine::Node* parent = scene.createNode("parent");
  engine::Node* child = scene.createNode("child", parent);
  engine::Ref<Recorder> a(add(parent, "a")), b(add(child, "b"));
  Recorder* killer = add(scene.createNode("killer"), "k");
  scene.runFrame(kFrame);
  take();

  // Retired like a destruction: the rest of the frame first, then its hooks, children first.
  killer->onUpdate = [&](Recorder&) {
    if (scene.time().frameCount() == 2) scene.retire(*parent, *shelf);
  };
  scene.runFrame(kFrame);
  EXPECT_EQ(parent->parent(), shelf);
  EXPECT_TRUE(a);  // kept: references still see it while it waits
  EXPECT_EQ(take(), (Lines{"a.fixedUpdate", "b.fixedUpdate", "k.fixedUpdate", "a.update", "b.update",
                           "k.update", "a.lateUpdate", "b.lateUpdate", "k.lateUpdate", "a.onDisable",
                           "b.onDisable", "b.onDestroy", "a.onDestroy"}));
  // a and b still exist under the inactive shelf, yet they get no hooks; the killer is the one
  // component left running.
  scene.runFrame(kFrame);
  EXPECT_EQ(take(), (Lines{"k.fixedUpdate", "k.update", "k.lateUpdate"}));

  // Back as a copy made now: new instance numbers below every earlier one, earlier references
  // gone, its lifecycle again, and its place in the frame loop after the components made before.
  Recorder* later = add(scene.createNode("later"), "l");
  // Read before the revival, because revive gives the same node object a new number.
  const int oldId = parent->instanceId();
  // Refers to a component outside the revived subtree, to show that revive drops references to the
  // revived objects and leaves others alone.
  engine::Ref<Recorder> kept(later);
  engine::Node* home = scene.createNode("home");
  take();
  scene.revive(*parent, *home);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_TRUE(kept);
  EXPECT_EQ(parent->parent(), home);
  // Revived objects are numbered downwards, so a smaller number means a later one. The node falls
  // below both its old number and that of "later", and the child falls below its parent's
  // component, which is numbered before it.
  EXPECT_LT(parent->instanceId(), std::min(oldId, later->instanceId()));
  EXPECT_LT(child->instanceId(), parent->getComponent<Recorder>()->instanceId());
  EXPECT_EQ(take(), (Lines{"a.awake", "a.onEnable", "b.awake", "b.onEnable"}));
  scene.runFrame(kFrame);
  EXPECT_EQ(take(), (Lines{"l.start", "a.start", "b.start", "k.fixedUpdate", "l.fixedUpdate", "a.fixedUpdate",
                           "b.fixedUpdate", "k.update", "l.update", "a.update", "b.update", "k.lateUpdate",
                           "l.lateUpdate", "a.lateUpdate", "b.lateUpdate"}));
}

TEST_F(LifecycleTest, RetiringAndRevivingRefuseWhatWouldKeepANodeRunning) {
  engine::Node* shelf = scene.createNode("shelf");
  engine::Node* n = scene.createNode("n");
  add(n, "a");
  // A refused call must leave n as it was: the check on revive below needs it not to be retired,
  // and the proper retirement after that must still succeed.
  EXPECT_THROW(scene.retireImmediate(*n, *shelf), std::logic_error);  // an active shelf
  shelf->setActive(false);
  // The shelf is inactive by now, so this refusal is about a node serving as its own shelf.
  EXPECT_THROW(scene.retireImmediate(*shelf, *shelf), std::logic_error);
  EXPECT_THROW(scene.revive(*n, scene.root()), std::logic_error);  // never retired
  scene.retireImmediate(*n, *shelf);
  // A retired node destroyed while it waits goes like any other.
  engine::Ref<engine::Node> ref(n);
  // Destroying the shelf takes the nodes waiting under it along, at the end of the next frame.
  scene.destroy(*shelf);
  scene.runFrame(kFrame);
  EXPECT_FALSE(ref);
}

TEST(NodeSiblings, SetSiblingIndexMovesOneNodeAndKeepsTheOthersInOrder) {
  engine::Scene scene;
  engine::Node* p = scene.createNode("p");
  for (const char* name : {"a", "b", "c", "d"}) scene.createNode(name, p);
  auto names = [&] {
    std::string out;
    for (const auto& c : p->children()) out += c->name();
    return out;
  };
  // The index is the position the node ends up at, counted with the node taken out: "abcd" without
  // a is "bcd", and putting a in at 2 gives "bcad".
  p->find("a")->setSiblingIndex(2);
  EXPECT_EQ(names(), "bcad");
  p->find("d")->setSiblingIndex(0);
  EXPECT_EQ(names(), "dbca");
  // An index past the end means the last place: "dbca" without b is "dca", which becomes "dcab". A
  // negative one, as in the next move, means the first place.
  p->find("b")->setSiblingIndex(99);
  EXPECT_EQ(names(), "dcab");
  p->find("a")->setSiblingIndex(-3);
  EXPECT_EQ(names(), "adcb");
  EXPECT_EQ(p->find("c")->siblingIndex(), 2);
}

TEST(InstanceIds, InstantiatedObjectsAreNumberedBelowZeroAndAllAreUnique) {
  Lines log;  // outlives the scene, whose teardown notes hooks
  engine::Scene scene;
  std::set<int> seen;
  // Ties the sign of the number to the instantiated flag. Inserting into the set fails on a number
  // seen before, which shows a duplicate across both kinds of object.
  auto check = [&](const engine::Object& o, bool instantiated) {
    EXPECT_EQ(o.instantiated(), instantiated);
    EXPECT_EQ(o.instanceId() < 0, instantiated);
    EXPECT_TRUE(seen.insert(o.instanceId()).second) << o.instanceId();
  };
  engine::Node* placed = scene.createNode("placed");
  check(*placed, false);
  check(*placed->addComponent<Recorder>(&log, "p"), false);
  {
    engine::Object::InstantiationScope scope;
    engine::Node* copy = scene.createNode("copy");
    check(*copy, true);
    check(*copy->addComponent<Recorder>(&log, "c"), true);
    {
      // Scopes nest: the end of this one must not end the outer one, so "after inner" still counts
      // as instantiated.
      engine::Object::InstantiationScope nested;
      check(*scene.createNode("inner", copy), true);
    }
    check(*scene.createNode("after inner", copy), true);
  }
  check(*scene.createNode("later"), false);
}

TEST(NodeFind, PathsAndSearch) {
  engine::Scene scene;
  engine::Node* canvas = scene.createNode("Canvas");
  engine::Node* menu = scene.createNode("MainMenu", canvas);
  engine::Node* price = scene.createNode("Price", menu);
  // The leading slash is optional when searching from the scene. A search from a node takes a path
  // relative to that node, so it leaves out the node's own name.
  EXPECT_EQ(scene.find("/Canvas/MainMenu/Price"), price);
  EXPECT_EQ(scene.find("Canvas/MainMenu"), menu);
  EXPECT_EQ(canvas->find("MainMenu/Price"), price);
  EXPECT_EQ(scene.find("Canvas/Missing"), nullptr);
  // An empty path finds nothing; it does not stand for the root.
  EXPECT_EQ(scene.find(""), nullptr);
  EXPECT_EQ(price->path(), "/Canvas/MainMenu/Price");
  EXPECT_TRUE(price->isDescendantOf(*canvas));
  EXPECT_FALSE(canvas->isDescendantOf(*price));
}

}  // namespace
