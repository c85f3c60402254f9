/*
 * Builds an arena that runs by itself from one call to buildDemoScene. The bar's component moves
 * its own node each frame and writes the same height into every shape registered with it, while
 * each ball reads the bar node's position to know when to burst and fly again from its home. That
 * is why the bar is made first: the split shapes are added to its list as they are created, and
 * its node is handed to each ball. Random numbers come from fixed seeds, one generator per ball.
 */
#include "app/DemoScene.h"

#include <cmath>
#include <random>
#include <vector>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/EventSystem.h"
#include "engine/Image.h"
#include "engine/ParticleBurst.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/ShapeRenderer.h"
#include "engine/Text.h"
#include "engine/TextLabel3D.h"
#include "engine/TrailRenderer.h"

namespace app {

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

const Color kBackground = Color::rgb(36, 40, 58);
const Color kFloorBlue = Color::rgb(120, 176, 255);
const Color kFloorRed = Color::rgb(255, 138, 138);
const Color kBlue = Color::rgb(38, 108, 240);
const Color kRed = Color::rgb(232, 56, 72);
const Color kWhite = Color::rgb(250, 250, 255);
constexpr float kHalfWidth = 3.0f, kHalfLength = 5.6f;

// Keeps every tinted renderer split at the bar's height while the bar sways.
class DemoBar : public engine::Component {
 public:
  // Filled by buildDemoScene. A split shape left out of this list keeps its colour border at
  // height 0 while the bar moves.
  std::vector<engine::Ref<engine::ShapeRenderer>> tinted;
  void update() override {
    // Sways up to 0.9 units either way from the centre; at 0.6 radians a second a full cycle takes
    // about 10.5 s of scene time.
    const float y = 0.9f * std::sin(static_cast<float>(scene().time().time()) * 0.6f);
    node().setPosition({0, y, 0});
    for (auto& r : tinted)
      if (r) r->material().setFloat("Height", y);
  }
};

// A ball flying from its shooter, bouncing off the side walls, bursting on the bar.
class DemoBall : public engine::Component {
 public:
  engine::Ref<engine::Node> bar;
  Vec3 home;
  Color color;
  float direction = 1;  // +1 flies up, -1 down
  // Read once, in start(), so it has to be set before then; a later change has no effect.
  std::uint32_t seed = 1;

  void start() override {
    random_.seed(seed);
    relaunch();
    // Thirty steps make 1.5 s of flight. Even the slowest, most slanted ball climbs 4.5 *
    // cos(0.6), about 3.7 units a second, so it covers some 5.5 units against the 4.2 from its
    // home to a centred bar: it has burst and relaunched before its first update.
    for (int i = 0; i < 30; ++i) step(0.05f);  // start mid-flight
  }
  void update() override { step(scene().time().deltaTime()); }

 private:
  // Draws the angle first and the speed second from the ball's own generator; swapping the two
  // changes every flight of a given seed. At up to 0.6 radians from the vertical the cosine stays
  // above 0.8, so a ball keeps heading for the bar.
  void relaunch() {
    std::uniform_real_distribution<float> angle(-0.6f, 0.6f), speed(4.5f, 6.5f);
    const float a = angle(random_);
    velocity_ = Vec3(std::sin(a), direction * std::cos(a), 0) * speed(random_);
    node().setPosition(home);
    // Cleared after the move home, or the trail would stretch from the bar back to the shooter.
    if (auto* trail = node().getComponent<engine::TrailRenderer>()) trail->clear();
  }
  void step(float dt) {
    Vec3 p = node().position() + velocity_ * dt;
    // The ball is put back exactly on the limit of 2.8. As the test is strict, the next step
    // starts inside and does not turn the speed round a second time.
    if (std::abs(p.x) > kHalfWidth - 0.2f) {
      velocity_.x = -velocity_.x;
      p.x = std::copysign(kHalfWidth - 0.2f, p.x);
    }
    node().setPosition(p);
    const float barY = bar ? bar->position().y : 0;
    // Contact is tested 0.3 from the bar's centre, close to half the bar's thickness (0.17) plus
    // the ball's radius (0.16). Testing by direction also catches a ball that has stepped past the
    // bar in a long frame.
    if ((direction > 0 && p.y >= barY - 0.3f) || (direction < 0 && p.y <= barY + 0.3f)) {
      engine::Node* fx = scene().createNode("Burst");
      fx->setPosition({p.x, barY - direction * 0.25f, -0.05f});
      auto* burst = fx->addComponent<engine::ParticleBurst>();
      // Drawn from the ball's generator, which also moves the sequence on for the next launch.
      burst->setSeed(random_());
      burst->settings().colors = {color, kWhite};
      burst->settings().count = 14;
      // A new node is made for each hit, so each must remove itself or they would pile up.
      burst->settings().destroyWhenDone = true;
      burst->setSortingOrder(5);
      relaunch();
    }
  }
  std::mt19937 random_;
  Vec3 velocity_{0, 0, 0};
};

engine::ShapeRenderer* shape(engine::Scene& scene, const char* name, Vec3 at, Color color, int order) {
  engine::Node* n = scene.createNode(name);
  n->setPosition(at);
  auto* r = n->addComponent<engine::ShapeRenderer>();
  r->material().color = color;
  r->setSortingOrder(order);
  return r;
}

// The material's own colour serves below the split and colorAbove over it. The parameter name must
// be the one DemoBar::update writes; 0 holds until its first update.
engine::ShapeRenderer* splitShape(engine::Scene& scene, const char* name, Vec3 at, Color below, Color above,
                                  int order) {
  auto* r = shape(scene, name, at, below, order);
  r->material().splitParameter = "Height";
  r->material().colorAbove = above;
  r->material().setFloat("Height", 0);
  return r;
}

void gate(engine::Scene& scene, Vec3 at, float width, const char* label) {
  shape(scene, "Gate", at, kWhite.withAlpha(0.32f), 2)->setRoundedRectangle({width, 0.5f}, 0.12f);
  engine::Node* text = scene.createNode("GateLabel");
  // The camera stands at negative z, so this small offset brings the label in front of its pane,
  // as the higher sorting order does.
  text->setPosition(at + Vec3(0, 0, -0.01f));
  auto* l = text->addComponent<engine::TextLabel3D>();
  l->setText(label);
  l->setFontSize(0.42f);
  l->setSortingOrder(3);
}

}  // namespace

void buildDemoScene(engine::Scene& scene) {
  scene.createNode("EventSystem")->addComponent<engine::EventSystem>();  // first: UI input runs early
  engine::Node* camNode = scene.createNode("Main Camera");
  camNode->setPosition({0, -8.2f, -12.5f});
  camNode->setEulerAngles({-30, 0, 0});
  auto* cam = camNode->addComponent<engine::Camera>();
  cam->setFieldOfView(44);
  cam->setBackgroundColor(kBackground);

  engine::Node* barNode = scene.createNode("Central");
  auto* barControl = barNode->addComponent<DemoBar>();
  auto* bar = barNode->addComponent<engine::ShapeRenderer>();
  bar->setRoundedRectangle({2 * kHalfWidth, 0.34f}, 0.1f);
  bar->material().color = kWhite;
  bar->setSortingOrder(1);

  auto* floor = splitShape(scene, "Floor", {0, 0, 0.02f}, kFloorBlue, kFloorRed, -10);
  floor->setRoundedRectangle({2 * kHalfWidth + 0.3f, 2 * kHalfLength + 0.6f}, 0.35f);
  barControl->tinted.push_back(floor);
  // One pass per side, which also places the posts diagonally: (-1.7, -2.4) and (1.7, 2.4).
  for (float side : {-1.0f, 1.0f}) {
    shape(scene, "Wall", {side * (kHalfWidth + 0.1f), 0, 0}, kWhite, -5)->setRoundedRectangle({0.22f, 2 * kHalfLength + 0.6f}, 0.1f);
    auto* post = splitShape(scene, "Obstacle", {side * 1.7f, side * 2.4f, 0}, kBlue, kRed, -4);
    post->setCircle(0.45f);
    barControl->tinted.push_back(post);
  }
  auto* block = splitShape(scene, "Obstacle", {0.9f, -3.3f, 0}, kBlue, kRed, -4);
  block->setPolygon({{-0.6f, -0.35f}, {0.6f, -0.35f}, {0.25f, 0.35f}, {-0.25f, 0.35f}});
  barControl->tinted.push_back(block);
  // The first block turned half a circle about the centre, so both sides face the same obstacle.
  auto* block2 = splitShape(scene, "Obstacle", {-0.9f, 3.3f, 0}, kBlue, kRed, -4);
  block2->setPolygon({{-0.25f, -0.35f}, {0.25f, -0.35f}, {0.6f, 0.35f}, {-0.6f, 0.35f}});
  barControl->tinted.push_back(block2);

  gate(scene, {-1.4f, -1.9f, 0}, 2.2f, "x3");
  gate(scene, {1.5f, -1.9f, 0}, 2.0f, "x2");
  gate(scene, {0.0f, 1.9f, 0}, 2.4f, "x5");

  struct Side {
    float y, direction;
    Color color, floorTint;
  };
  const Side sides[] = {{-kHalfLength + 0.5f, 1, kBlue, kFloorBlue}, {kHalfLength - 0.5f, -1, kRed, kFloorRed}};
  std::uint32_t seed = 7;
  for (const Side& s : sides) {
    shape(scene, "CannonRing", {0, s.y, -0.01f}, kWhite, 0)->setCircle(0.62f);
    shape(scene, "Cannon", {0, s.y, -0.02f}, s.color, 1)->setCircle(0.5f);
    for (int i = 0; i < 5; ++i) {
      engine::Node* ball = scene.createNode("Ball");
      auto* trail = ball->addComponent<engine::TrailRenderer>();
      trail->setTime(0.28f);
      trail->setWidths(0.26f, 0.02f);
      trail->setColorGradient({s.color.withAlpha(0.75f), s.color.withAlpha(0)});
      trail->setSortingOrder(3);
      auto* body = ball->addComponent<engine::ShapeRenderer>();
      body->setCircle(0.16f);
      body->material().color = s.color;
      body->setSortingOrder(4);
      auto* b = ball->addComponent<DemoBall>();
      // The ball's fields are set before its start() runs, which launches from home and already
      // tests against the bar.
      b->bar = barNode;
      b->home = {0, s.y + s.direction * 0.6f, -0.03f};
      b->color = s.color;
      b->direction = s.direction;
      // Runs from 7 to 16 over the ten balls, so no two share a flight and every run shows the
      // same ones.
      b->seed = seed++ * 7919u;
    }
  }

  // The level title on the UI canvas, over the top of the arena.
  engine::Node* canvas = scene.createNode("Canvas");
  canvas->addComponent<engine::Canvas>();
  engine::Node* pill = scene.createNode("LevelTitle", canvas);
  auto* rt = pill->addComponent<engine::RectTransform>();
  // Anchor and pivot are both the middle of the top edge, so the position below is a gap of 67
  // under the canvas's top.
  rt->setAnchors({0.5f, 1}, {0.5f, 1});
  rt->setPivot({0.5f, 1});
  rt->setAnchoredPosition({0, -67});
  rt->setSizeDelta({367, 121});
  auto* back = pill->addComponent<engine::Image>();
  back->setColor(Color{0, 0, 0, 0.35f});
  back->setCornerRadius(60);
  engine::Node* label = scene.createNode("Text", pill);
  auto* fill = label->addComponent<engine::RectTransform>();
  // Anchors on opposite corners with no extra size make the text box follow the pill's size.
  fill->setAnchors({0, 0}, {1, 1});
  fill->setSizeDelta({0, 0});
  auto* text = label->addComponent<engine::Text>();
  text->setText("关卡 1");
  text->setFontSize(81);
  text->setColor(kWhite);
  text->setAlignment(engine::TextAlign::Center);
}

}  // namespace app
