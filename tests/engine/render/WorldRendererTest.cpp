#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Gradient.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Shapes.h"
#include "engine/render/TextLabel3D.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/WorldMesh.h"
#include "support/PainterLog.h"

using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {

// Records what would be drawn.
class RecordingPainter : public engine::Painter {
 public:
  std::vector<engine::Vertex> vertices;
  int calls = 0;
  int width() const override { return 540; }
  int height() const override { return 960; }
  void drawGeometry(std::span<const engine::Vertex> v, std::span<const int> idx, const engine::Texture*) override {
    ++calls;
    for (int i : idx) vertices.push_back(v[i]);
  }
  void drawText(std::string_view, float, Color, engine::Rect, engine::TextAlign) override {}
  Vec2 measureText(std::string_view, float) override { return {0, 0}; }
  void pushClip(engine::Rect) override {}
  void popClip() override {}
};

engine::Camera::Projection viewFrom(engine::Scene& scene) {
  engine::Node* n = scene.createNode("Camera");
  n->setPosition({0, 0, -10});
  return n->addComponent<engine::Camera>()->projection({540, 960});
}

float area(std::span<const Vec2> p, std::span<const int> tris) {
  float a = 0;
  for (size_t t = 0; t + 2 < tris.size(); t += 3) {
    const Vec2 u = p[tris[t + 1]] - p[tris[t]], v = p[tris[t + 2]] - p[tris[t]];
    a += 0.5f * std::abs(u.x * v.y - u.y * v.x);
  }
  return a;
}

}  // namespace

TEST(Shapes, TriangulationCoversConcaveAndClockwiseOutlines) {
  // An L shape of area 3, given clockwise; and the same counter-clockwise.
  std::vector<Vec2> l = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
  EXPECT_NEAR(area(l, engine::shapes::triangulate(l)), 3.0f, 1e-5f);
  std::reverse(l.begin(), l.end());
  EXPECT_NEAR(area(l, engine::shapes::triangulate(l)), 3.0f, 1e-5f);
  // Radius clamped to 1: a 2 x 2 square plus four quarter 32-gons of radius 1.
  const auto rounded = engine::shapes::roundedRectOutline({0, 0}, {4, 2}, 5.0f, 8);
  EXPECT_NEAR(area(rounded, engine::shapes::triangulate(rounded)), 4 + 16 * std::sin(3.14159265f / 16), 1e-4f);
}

TEST(Gradient, InterpolatesBetweenSortedKeys) {
  const engine::Gradient g({{1, Color{0, 0, 1, 0}}, {0, Color{1, 0, 0, 1}}, {0.5f, Color{0, 1, 0, 1}}});
  EXPECT_EQ(g.evaluate(-1), (Color{1, 0, 0, 1}));
  EXPECT_EQ(g.evaluate(0.25f), (Color{0.5f, 0.5f, 0, 1}));
  EXPECT_EQ(g.evaluate(0.75f), (Color{0, 0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(g.evaluate(2), (Color{0, 0, 1, 0}));
}

TEST(TrailRenderer, KeepsOnlyTheLastSecondsAndFadesTowardTheTail) {
  engine::Scene scene;
  const auto view = viewFrom(scene);
  engine::Node* ball = scene.createNode("Ball");
  auto* trail = ball->addComponent<engine::TrailRenderer>();
  trail->setTime(0.25f);
  trail->setWidths(0.4f, 0.0f);
  trail->setColorGradient({Color{1, 1, 1, 1}, Color{1, 1, 1, 0}});
  for (int i = 0; i < 60; ++i) {
    ball->setPosition({-3 + 0.1f * i, 0, 0});
    scene.runFrame(1.0f / 60);
  }
  // A quarter of a second at 60 frames per second: 15 or 16 samples, not the 60 it saw.
  EXPECT_GE(trail->pointCount(), 14);
  EXPECT_LE(trail->pointCount(), 17);

  RecordingPainter p;
  trail->render(p, view);
  ASSERT_FALSE(p.vertices.empty());
  float headAlpha = 0, tailAlpha = 1, minX = 1e9f, maxX = -1e9f;
  for (const auto& v : p.vertices) {
    if (v.position.x > maxX) maxX = v.position.x, headAlpha = v.color.a;
    if (v.position.x < minX) minX = v.position.x, tailAlpha = v.color.a;
  }
  EXPECT_GT(headAlpha, 0.9f);
  EXPECT_LT(tailAlpha, 0.1f);
  // The strip spans the last 1.5 world units, about 126 pixels at this distance.
  const float unit = view.focal / 10;
  EXPECT_NEAR(maxX - minX, 1.5f * unit, 0.2f * unit);

  trail->clear();
  RecordingPainter empty;
  trail->render(empty, view);
  EXPECT_EQ(empty.calls, 0);
}

TEST(TrailRenderer, RecordsOnlyWhileItsSceneIsDrawn) {
  // A headless run that takes no picture tells its scene so; its trails then keep nothing.
  // Both scenes run side by side, frame for frame.
  engine::Scene drawn, headless;
  headless.setDrawn(false);
  engine::TrailRenderer* trails[2];
  engine::Scene* scenes[2] = {&drawn, &headless};
  for (int k = 0; k < 2; ++k) trails[k] = scenes[k]->createNode("Ball")->addComponent<engine::TrailRenderer>();
  for (int i = 0; i < 30; ++i)
    for (int k = 0; k < 2; ++k) {
      trails[k]->node().setPosition({-3 + 0.1f * i, 0, 0});
      scenes[k]->runFrame(1.0f / 60);
    }
  EXPECT_GT(trails[0]->pointCount(), 0);
  EXPECT_EQ(engine::TrailRenderer::liveCount(drawn), 1);
  EXPECT_EQ(trails[1]->pointCount(), 0);
  EXPECT_EQ(engine::TrailRenderer::liveCount(headless), 0);
}

TEST(TrailRenderer, DrawnNowAndThenItShowsWhatDrawingEveryFrameShows) {
  // Old points go only when drawn or when their room is needed: a trail drawn every frame and
  // its twin drawn at a few moments must agree there, and count as live alike, through a stop
  // (the trail empties while its node stands still), a longer time (what the shorter one
  // dropped stays dropped) and a fade after emitting.
  engine::Scene scene;
  const auto view = viewFrom(scene);
  engine::Node* balls[2];
  engine::TrailRenderer* trails[2];
  for (int k = 0; k < 2; ++k) {
    balls[k] = scene.createNode("Ball");
    trails[k] = balls[k]->addComponent<engine::TrailRenderer>();
    trails[k]->setTime(0.3f);
    trails[k]->setWidths(0.3f, 0.0f);
  }
  const auto draw = [&](engine::TrailRenderer* t) {
    RecordingPainter p;
    t->render(p, view);
    return p.vertices;
  };
  for (int i = 0; i < 200; ++i) {
    // Moving, then standing still for half a second, then moving on a curve.
    const float s = i < 60 ? 0.08f * i : i < 90 ? 4.8f : 4.8f + 0.05f * (i - 90);
    for (auto* b : balls) b->setPosition({-3 + s, std::sin(0.1f * s), 0});
    if (i == 120)
      for (auto* t : trails) t->setTime(0.6f);
    if (i == 160)
      for (auto* t : trails) t->setEmitting(false);
    scene.runFrame(i % 2 ? 1.0f / 60 : 1.0f / 45);
    const auto every = draw(trails[0]);
    ASSERT_EQ(trails[0]->pointCount(), trails[1]->pointCount()) << "frame " << i;
    if (i % 37 == 0 || i == 89 || i == 121 || i == 170) {
      const auto sometimes = draw(trails[1]);
      ASSERT_EQ(every.size(), sometimes.size()) << "frame " << i;
      for (size_t v = 0; v < every.size(); ++v) {
        EXPECT_EQ(every[v].position, sometimes[v].position) << "frame " << i;
        EXPECT_EQ(every[v].color, sometimes[v].color) << "frame " << i;
      }
    }
    if (i == 89) {
      EXPECT_EQ(trails[0]->pointCount(), 1) << "standing still, only its last point is kept";
    }
  }
  EXPECT_EQ(trails[0]->pointCount(), 0) << "faded after it stopped emitting";
  EXPECT_EQ(engine::TrailRenderer::liveCount(scene), 0);
}

TEST(TrailRenderer, DrawsAStraightStretchWithFewSegmentsAndKeepsItsCorner) {
  // A trail running right, then up: the straight runs need no samples in between, the corner
  // must stay where it is.
  engine::Scene scene;
  const auto view = viewFrom(scene);
  engine::Node* ball = scene.createNode("Ball");
  auto* trail = ball->addComponent<engine::TrailRenderer>();
  trail->setTime(1.0f);
  trail->setWidths(0.2f, 0.2f);
  trail->setColorGradient({Color{1, 1, 1, 1}, Color{1, 1, 1, 1}});
  for (int i = 0; i <= 40; ++i) {
    ball->setPosition(i <= 20 ? Vec3(-2 + 0.1f * i, -1, 0) : Vec3(0, -1 + 0.1f * (i - 20), 0));
    scene.runFrame(1.0f / 60);
  }
  RecordingPainter p;
  trail->render(p, view);
  ASSERT_FALSE(p.vertices.empty());
  // Each run is about 170 pixels, drawn in segments of up to 64 (not the 20 it was sampled in).
  EXPECT_LE(p.vertices.size(), 6u * 8) << "a straight stretch drawn in many segments";
  // The corner's screen point, with the strip's half width around it.
  const Vec2 corner = view.toPainter(view.toCamera({0, -1, 0}));
  const float halfWidth = 0.1f * view.focal / 10;
  bool nearCorner = false;
  for (const auto& v : p.vertices) nearCorner = nearCorner || glm::distance(v.position, corner) < 1.5f * halfWidth;
  EXPECT_TRUE(nearCorner) << "the corner was cut";
  float right = -1e9f, top = 1e9f;
  for (const auto& v : p.vertices) right = std::max(right, v.position.x), top = std::min(top, v.position.y);
  EXPECT_NEAR(right, corner.x + halfWidth, 1.5f);
}

TEST(TrailRenderer, DrawsShorterOnlyWhenMoreTrailsAreLiveThanCrowdFrom) {
  // Live trails -> share of `time` drawn, with shortening from 2 trails to 0.5 at 4.
  const std::pair<int, float> cases[] = {{1, 1.0f}, {2, 1.0f}, {3, 0.75f}, {4, 0.5f}, {6, 0.5f}};
  for (const auto& [live, share] : cases) {
    engine::Scene scene;
    const auto view = viewFrom(scene);
    std::vector<engine::Node*> balls;
    std::vector<engine::TrailRenderer*> trails;
    for (int k = 0; k < live; ++k) {
      balls.push_back(scene.createNode("Ball"));
      trails.push_back(balls.back()->addComponent<engine::TrailRenderer>());
      trails.back()->setTime(0.5f);
      trails.back()->setCrowd(2, 4, 0.5f);
    }
    for (int i = 0; i < 60; ++i) {
      for (int k = 0; k < live; ++k) balls[k]->setPosition({-3 + 0.1f * i, 2.0f * k - 4, 0});
      scene.runFrame(1.0f / 60);
    }
    EXPECT_EQ(engine::TrailRenderer::liveCount(scene), live);
    EXPECT_FLOAT_EQ(trails[0]->drawnTime(), 0.5f * share) << live << " trails";
    // What is drawn spans the shown seconds (6 units a second); what is kept stays the same.
    RecordingPainter p;
    trails[0]->render(p, view);
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& v : p.vertices) minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
    const float unit = view.focal / 10;
    EXPECT_NEAR(maxX - minX, 3.0f * share * unit, 0.2f * unit) << live << " trails";
    EXPECT_GE(trails[0]->pointCount(), 29) << live << " trails";
  }
}

TEST(ParticleBurst, ParticlesDieWithinTheirLifetimeAndTheNodeCanGoWithThem) {
  engine::Scene scene;
  const auto view = viewFrom(scene);
  engine::Node* fx = scene.createNode("Burst");
  auto* burst = fx->addComponent<engine::ParticleBurst>();
  burst->settings().count = 12;
  burst->settings().lifetime = {0.2f, 0.4f};
  burst->settings().destroyWhenDone = true;
  engine::Ref<engine::Node> alive(fx);
  scene.runFrame(1.0f / 60);
  EXPECT_EQ(burst->aliveCount(), 12);

  RecordingPainter p;
  burst->render(p, view);
  EXPECT_EQ(p.calls, 12);
  for (const auto& v : p.vertices) EXPECT_LT(glm::distance(v.position, Vec2(270, 480)), 60.0f);

  for (int i = 0; i < 30 && alive; ++i) scene.runFrame(1.0f / 60);
  EXPECT_FALSE(alive) << "the burst outlived its longest particle";
}

TEST(ParticleBurst, DrawnNowAndThenItShowsWhatDrawingEveryFrameShows) {
  // Particles move only when drawn: a burst drawn every frame and its twin drawn once at the
  // end must show the same, through a second emission, gravity, confetti spin and deaths.
  engine::Scene scene;
  const auto view = viewFrom(scene);
  engine::ParticleBurst* bursts[2];
  for (auto*& b : bursts) {
    b = scene.createNode("Burst")->addComponent<engine::ParticleBurst>();
    b->settings().count = 20;
    b->settings().lifetime = {0.1f, 0.9f};
    b->settings().gravity = {0, -3, 0};
    b->settings().confetti = true;
    b->setSeed(7);
  }
  RecordingPainter every;
  for (int i = 0; i < 45; ++i) {
    // Frames of uneven length, as a window's are.
    scene.runFrame(i % 3 == 0 ? 1.0f / 30 : 1.0f / 60);
    if (i == 20)
      for (auto* b : bursts) b->emit(5);
    every.vertices.clear();
    bursts[0]->render(every, view);
    ASSERT_EQ(bursts[0]->aliveCount(), bursts[1]->aliveCount()) << "frame " << i;
  }
  ASSERT_GT(bursts[0]->aliveCount(), 0);
  ASSERT_LT(bursts[0]->aliveCount(), 25) << "some died";
  RecordingPainter once;
  bursts[1]->render(once, view);
  ASSERT_EQ(every.vertices.size(), once.vertices.size());
  for (size_t i = 0; i < once.vertices.size(); ++i) {
    EXPECT_EQ(every.vertices[i].position, once.vertices[i].position) << i;
    EXPECT_EQ(every.vertices[i].color, once.vertices[i].color) << i;
  }
}

TEST(ParticleBurst, ParticlesLeaveAsTheirNodeWasTurnedWhenEmittedWhenEverTheyFirstMove) {
  // Twins emitted from the same pose; then one's node turns and its settings change before the
  // particles first move. Both must show the same, planar or all around.
  for (const bool planar : {true, false}) {
    SCOPED_TRACE(planar ? "planar" : "all around");
    engine::Scene scene;
    const auto view = viewFrom(scene);
    engine::ParticleBurst* bursts[2];
    for (auto*& b : bursts) {
      engine::Node* n = scene.createNode("Burst");
      n->setEulerAngles({20, 0, 35});
      b = n->addComponent<engine::ParticleBurst>();
      b->settings().planar = planar;
      b->settings().playOnStart = false;
      b->setSeed(11);
      b->emit(12);
    }
    bursts[1]->node().setEulerAngles({0, 70, -90});
    bursts[1]->settings().planar = !planar;
    RecordingPainter drawn[2];
    for (int i = 0; i < 6; ++i) {
      scene.runFrame(1.0f / 60);
      for (int k = 0; k < 2; ++k) {
        drawn[k].vertices.clear();
        bursts[k]->render(drawn[k], view);
      }
    }
    ASSERT_FALSE(drawn[0].vertices.empty());
    ASSERT_EQ(drawn[0].vertices.size(), drawn[1].vertices.size());
    for (size_t i = 0; i < drawn[0].vertices.size(); ++i) EXPECT_EQ(drawn[0].vertices[i].position, drawn[1].vertices[i].position) << i;
  }
}

TEST(WorldMesh, TrianglesCrossingTheNearPlaneAreClippedNotFlipped) {
  engine::Scene scene;
  const auto view = viewFrom(scene);  // at z = -10, looking along +z
  // A floor below the camera running from behind it (z = -30) to far ahead (z = 30).
  engine::WorldMesh mesh;
  const Color c{1, 1, 1, 1};
  mesh.add({{-2, -1, -30}, c});
  mesh.add({{2, -1, -30}, c});
  mesh.add({{2, -1, 30}, c});
  mesh.add({{-2, -1, 30}, c});
  mesh.addTriangle(0, 1, 2);
  mesh.addTriangle(0, 2, 3);
  RecordingPainter p;
  mesh.draw(p, view);
  ASSERT_FALSE(p.vertices.empty());
  for (const auto& v : p.vertices) {
    // Everything drawn lies below the horizon (y > 480 in painter pixels), none wraps above it.
    EXPECT_GT(v.position.y, 480.0f);
    EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
  }

  // Entirely behind the camera: nothing at all.
  engine::WorldMesh behind;
  behind.add({{-1, 0, -20}, c});
  behind.add({{1, 0, -20}, c});
  behind.add({{0, 1, -20}, c});
  behind.addTriangle(0, 1, 2);
  RecordingPainter none;
  behind.draw(none, view);
  EXPECT_TRUE(none.vertices.empty());
}

TEST(TextLabel3D, AnOutlineAndTheDisplayFaceGoToThePainterAsAStyleInWholePixels) {
  engine::Scene scene;
  const engine::Camera::Projection view = viewFrom(scene);
  auto* label = scene.createNode("Label")->addComponent<engine::TextLabel3D>();
  label->setText("x3");
  test::PainterLog plain;
  label->render(plain, view);
  ASSERT_EQ(plain.calls.size(), 1u);
  EXPECT_EQ(plain.calls[0].style.outline, 0) << "no outline asked, none drawn";
  EXPECT_FALSE(plain.calls[0].style.display);

  const Color rim = Color::rgb(20, 20, 40);
  label->setOutline(rim, 0.1f);
  label->setDisplay(true);
  label->setAlpha(0.5f);
  std::vector<float> rings;
  for (const float s : {1.0f, 1.07f, 3.0f}) {  // a punch in scale, then a big label
    label->node().setLocalScale({s, s, s});
    test::PainterLog ringed;
    label->render(ringed, view);
    ASSERT_EQ(ringed.calls.size(), 1u);
    const auto& c = ringed.calls[0];
    EXPECT_TRUE(c.style.display);
    EXPECT_EQ(c.style.outlineColor, rim);
    EXPECT_EQ(c.color, Color{}.withAlpha(0.5f)) << "the label fades as a whole";
    EXPECT_EQ(c.style.outline, std::round(c.style.outline)) << "whole pixels keep one cached picture per size";
    EXPECT_NEAR(c.style.outline, 0.1f * c.pixelSize, 0.5f + 0.1f * 0.5f);
    EXPECT_FLOAT_EQ(c.box.x, plain.calls[0].box.x) << "still centred on its node";
    rings.push_back(c.style.outline);
  }
  EXPECT_GT(rings[2], rings[0]);
}
