#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace {

struct Body : engine::Component {};
struct Wheel : Body {};
struct Lamp : engine::Component {};
// An interface beside the component, and a component whose Component part is not at its start:
// lookups must hand back the same pointers dynamic_cast does.
struct Switch {
  virtual ~Switch() = default;
  int state = 7;
};
struct Toggle : Switch, engine::Component {};
struct Dimmer : engine::Component, Switch {};

}  // namespace

TEST(ComponentLookup, FindsWhatDynamicCastFindsForEachClassAskedEveryWay) {
  engine::Scene scene;
  engine::Node* node = scene.createNode("Thing");
  Lamp* lamp = node->addComponent<Lamp>();
  Wheel* wheel = node->addComponent<Wheel>();
  Body* body = node->addComponent<Body>();
  Toggle* toggle = node->addComponent<Toggle>();
  Dimmer* dimmer = node->addComponent<Dimmer>();
  engine::Node* child = scene.createNode("Child", node);
  Body* childBody = child->addComponent<Body>();

  // Twice: the second round answers from what the first learnt about each class.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(node->getComponent<Lamp>(), lamp);
    EXPECT_EQ(node->getComponent<Body>(), wheel);  // a Wheel is a Body, and comes first
    EXPECT_EQ(node->getComponent<Wheel>(), wheel);
    EXPECT_EQ(child->getComponent<Wheel>(), nullptr);
    EXPECT_EQ(node->getComponent<Toggle>(), toggle);
    EXPECT_EQ(node->getComponent<Dimmer>(), dimmer);
    EXPECT_EQ(static_cast<engine::Component*>(node->getComponent<Toggle>()), toggle);

    Switch* first = node->getComponent<Switch>();
    EXPECT_EQ(first, static_cast<Switch*>(toggle));
    EXPECT_EQ(first->state, 7);

    std::vector<Body*> bodies;
    node->getComponentsInChildren(bodies);
    EXPECT_EQ(bodies, (std::vector<Body*>{wheel, body, childBody}));
    std::vector<Switch*> switches;
    node->getComponentsInChildren(switches);
    EXPECT_EQ(switches, (std::vector<Switch*>{toggle, dimmer}));
    EXPECT_EQ(child->getComponentInParent<Dimmer>(), dimmer);
    EXPECT_EQ(node->findComponentInChildren<Body>([&](const Body& b) { return &b == childBody; }), childBody);
  }
}
