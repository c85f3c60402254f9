#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteStore.h"
#include "engine/render/SurfaceRasterizer.h"
#include "engine/render/Shapes.h"
#include "engine/render/TextLabel3D.h"
#include "support/NearColor.h"

using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {

const Color kBackground = Color::rgb(10, 10, 10);
const Color kRed = Color::rgb(230, 30, 40);
const Color kGreen = Color::rgb(20, 200, 60);
const Color kBlue = Color::rgb(30, 90, 230);
const Color kOrange = Color::rgb(250, 150, 0);
const Color kPurple = Color::rgb(130, 0, 160);

bool near(Color a, Color b) { return support::nearColor(a, b); }

std::string describe(Color c) {
  return std::to_string(int(c.r * 255)) + "," + std::to_string(int(c.g * 255)) + "," + std::to_string(int(c.b * 255));
}

// A 4x4 PNG of one colour, written where the test can load it back as a sprite.
std::string writeFixturePng(Color c) {
  const auto path = std::filesystem::temp_directory_path() / ("tugshot-sprite-" + std::to_string(::getpid()) + ".png");
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, Uint8(c.r * 255 + .5f), Uint8(c.g * 255 + .5f), Uint8(c.b * 255 + .5f), 255));
  EXPECT_EQ(IMG_SavePNG(s, path.string().c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
  return path.string();
}

engine::ShapeRenderer* addShape(engine::Scene& scene, Vec3 at, Color color) {
  engine::Node* n = scene.createNode("Shape");
  n->setPosition(at);
  auto* r = n->addComponent<engine::ShapeRenderer>();
  r->material().color = color;
  return r;
}

// Camera 10 units in front of the z = 0 plane, 60-degree view, 200 x 200 pixels:
// one world unit at depth 10 is about 17.3 pixels and the world origin is pixel (100, 100).
struct Fixture {
  engine::Scene scene;
  engine::FontLibrary fonts{engine::FontLibrary::locate(), engine::FontLibrary::locateDisplay()};
  engine::OffscreenTarget target{200, 200, fonts};
  engine::SceneRenderer renderer;
  engine::SpriteStore sprites;

  Fixture() {
    engine::Node* camNode = scene.createNode("Camera");
    camNode->setPosition({0, 0, -10});
    auto* cam = camNode->addComponent<engine::Camera>();
    cam->setFieldOfView(60);
    cam->setBackgroundColor(kBackground);
  }
};

}  // namespace

TEST(OffscreenRender, ShapesSpriteAndLabelLandWhereTheCameraPutsThem) {
  Fixture f;
  addShape(f.scene, {-3, 0, 0}, kRed)->setRectangle({2, 2});

  const std::string png = writeFixturePng(kGreen);
  const engine::Sprite sprite = f.sprites.load("square", png);
  std::filesystem::remove(png);
  engine::Node* spriteNode = f.scene.createNode("Sprite");
  spriteNode->setPosition({3, 3, 0});
  auto* sr = spriteNode->addComponent<engine::SpriteRenderer>();
  sr->setSprite(sprite);
  sr->setSize({2, 2});

  // The floor split at "Height": blue below y = -3.5, purple above.
  auto* floor = addShape(f.scene, {0, -3.5f, 0}, kBlue);
  floor->setRoundedRectangle({4, 1.6f}, 0.3f);
  floor->material().splitParameter = "Height";
  floor->material().colorAbove = kPurple;
  floor->material().setFloat("Height", -3.5f);

  engine::Node* labelNode = f.scene.createNode("Label");
  labelNode->setPosition({0, 2, 0});
  auto* label = labelNode->addComponent<engine::TextLabel3D>();
  label->setText("关卡 1");
  label->setFontSize(1.2f);

  f.target.render(f.scene, f.renderer);

  struct Probe {
    int x, y;
    Color expected;
    const char* what;
  } probes[] = {
      {48, 100, kRed, "rectangle centre"},
      {48 - 14, 100 + 14, kRed, "rectangle, near its corner"},
      {48 - 22, 100, kBackground, "left of the rectangle"},
      {152, 48, kGreen, "sprite centre"},
      {152, 48 + 22, kBackground, "below the sprite"},
      {100, 100 + int(3.2f * 17.32f), kPurple, "floor above the split"},
      {100, 100 + int(3.8f * 17.32f), kBlue, "floor below the split"},
      {5, 5, kBackground, "corner of the picture"},
  };
  for (const Probe& p : probes) {
    const Color got = f.target.pixel(p.x, p.y);
    EXPECT_TRUE(near(got, p.expected)) << p.what << " at " << p.x << "," << p.y << ": got " << describe(got)
                                       << ", expected " << describe(p.expected);
  }

  // The label: white glyph pixels around its anchor (100, 65), none far from it.
  int bright = 0, strayBright = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      const Color c = f.target.pixel(x, y);
      if (c.r > 0.8f && c.g > 0.8f && c.b > 0.8f) (std::abs(x - 100) < 40 && std::abs(y - 65) < 14 ? bright : strayBright)++;
    }
  EXPECT_GT(bright, 30);
  EXPECT_EQ(strayBright, 0);
}

TEST(OffscreenRender, NearerShapesCoverFartherOnesUnlessTheSortingOrderSaysOtherwise) {
  Fixture f;
  // Created first, yet in front: depth decides.
  addShape(f.scene, {3, -1, -1}, kOrange)->setRectangle({1, 1});
  addShape(f.scene, {3, -1, 1}, kPurple)->setRectangle({3, 3});
  f.target.render(f.scene, f.renderer);
  EXPECT_TRUE(near(f.target.pixel(157, 119), kOrange)) << describe(f.target.pixel(157, 119));
  EXPECT_EQ(f.renderer.lastDrawCount(), 2);

  // A higher sorting order draws later whatever its depth.
  f.scene.find("Shape")->getComponent<engine::ShapeRenderer>()->setSortingOrder(-1);
  f.target.render(f.scene, f.renderer);
  EXPECT_TRUE(near(f.target.pixel(157, 119), kPurple)) << describe(f.target.pixel(157, 119));
}

TEST(OffscreenRender, OverlaysDrawOverTheWorldAndPngIsWritten) {
  Fixture f;
  addShape(f.scene, {0, 0, 0}, kRed)->setCircle(2);
  f.renderer.addOverlay([](engine::Painter& p) { p.drawText("球", 40, Color{}, {0, 0, 200, 200}, engine::TextAlign::Center); });
  const int removed = f.renderer.addOverlay([](engine::Painter&) { FAIL() << "removed overlay ran"; });
  f.renderer.removeOverlay(removed);
  f.target.render(f.scene, f.renderer);
  int white = 0;
  for (int y = 80; y < 120; ++y)
    for (int x = 80; x < 120; ++x) white += f.target.pixel(x, y).g > 0.9f;
  EXPECT_GT(white, 20);
  EXPECT_TRUE(near(f.target.pixel(100, 100 - 30), kRed));

  const auto path = std::filesystem::temp_directory_path() / ("tugshot-shot-" + std::to_string(::getpid()) + ".png");
  f.target.savePng(path.string());
  SDL_Surface* back = IMG_Load(path.string().c_str());
  ASSERT_NE(back, nullptr) << IMG_GetError();
  EXPECT_EQ(back->w, 200);
  EXPECT_EQ(back->h, 200);
  SDL_FreeSurface(back);
  std::filesystem::remove(path);
  EXPECT_THROW(f.target.savePng("/nonexistent-dir/x.png"), std::runtime_error);
}

TEST(OffscreenRender, DisplayTextIsHeavierAndCarriesItsOutlineAndShadow) {
  // The same text in the body face, in the display face, and in the display face with a red
  // outline and a blue shadow, one band each.
  Fixture f;
  f.renderer.addOverlay([](engine::Painter& p) {
    const Color white = Color::rgb(255, 255, 255);
    p.drawText("关卡 88", 40, white, {0, 0, 200, 60}, engine::TextAlign::Center);
    engine::TextStyle display;
    display.display = true;
    p.drawStyledText("关卡 88", 40, white, {0, 60, 200, 60}, engine::TextAlign::Center, display);
    engine::TextStyle framed = display;
    framed.outline = 3;
    framed.outlineColor = kRed;
    framed.shadowOffset = {0, 6};
    framed.shadowColor = kBlue;
    p.drawStyledText("关卡 88", 40, white, {0, 130, 200, 60}, engine::TextAlign::Center, framed);
  });
  f.target.render(f.scene, f.renderer);
  const auto count = [&](int y0, int y1, const std::function<bool(Color)>& is) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < 200; ++x) n += is(f.target.pixel(x, y));
    return n;
  };
  const auto ink = [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
  const int body = count(0, 60, ink), heavy = count(60, 120, ink);
  EXPECT_GT(body, 100);
  EXPECT_GT(heavy, body * 11 / 10) << "the display face is no heavier than the body face";
  EXPECT_GT(count(130, 200, [](Color c) { return near(c, kRed); }), 100) << "no outline";
  EXPECT_GT(count(130, 200, [](Color c) { return near(c, kBlue); }), 20) << "no shadow";
  EXPECT_EQ(count(60, 120, [](Color c) { return near(c, kRed) || near(c, kBlue); }), 0);
}

TEST(OffscreenRender, TranslucentTrianglesSharingAnEdgeBlendEachPixelOnce) {
  // A strip of translucent quads split along their diagonals, and a clip: no seam where two
  // triangles meet, nothing outside the clip, colours interpolated between the vertices.
  Fixture f;
  f.renderer.addOverlay([](engine::Painter& p) {
    std::vector<engine::Vertex> v;
    std::vector<int> idx;
    const Color c = Color::rgb(250, 250, 250, 128);
    for (int i = 0; i <= 6; ++i) {
      v.push_back({{20.0f + 23.3f * i, 30.0f + 3.1f * i}, c, {}});
      v.push_back({{20.0f + 23.3f * i, 90.0f + 3.1f * i}, c, {}});
      if (i > 0) idx.insert(idx.end(), {2 * i - 2, 2 * i - 1, 2 * i, 2 * i - 1, 2 * i + 1, 2 * i});
    }
    p.pushClip({0, 0, 200, 80});
    p.drawGeometry(v, idx);
    p.popClip();
    // Black to white across a triangle.
    const engine::Vertex g[3] = {{{10, 120}, Color::rgb(0, 0, 0), {}},
                                 {{190, 120}, Color::rgb(255, 255, 255), {}},
                                 {{10, 190}, Color::rgb(0, 0, 0), {}}};
    const int gi[3] = {0, 1, 2};
    p.drawGeometry(g, gi);
  });
  f.target.render(f.scene, f.renderer);
  const Color inside = f.target.pixel(30, 50);
  EXPECT_GT(inside.r, kBackground.r + 0.3f);
  for (int y = 55; y < 80; ++y)
    for (int x = 25; x < 155; ++x)
      ASSERT_TRUE(near(f.target.pixel(x, y), inside)) << x << "," << y << " " << describe(f.target.pixel(x, y));
  EXPECT_TRUE(near(f.target.pixel(60, 85), kBackground));  // clipped
  EXPECT_LT(f.target.pixel(20, 122).r, 0.1f);
  EXPECT_NEAR(f.target.pixel(100, 121).r, 0.5f, 0.05f);
}

TEST(SurfaceRasterizer, FillsSurfacesWithoutAlphaInTheirOwnByteOrder) {
  // A window's surface: blue in the low byte and no alpha. A translucent red square over grey
  // and a coverage picture (a half-covered column) land in the right channels; the unused byte
  // stays as it was; surfaces of other layouts are refused.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGB888);
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(engine::SurfaceRasterizer::supports(s));
  const auto px = [s](int x, int y) { return static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x]; };
  SDL_FillRect(s, nullptr, 0x00808080u);
  const Color red = Color::rgb(255, 0, 0, 128);
  const engine::Vertex quad[4] = {{{0, 0}, red}, {{4, 0}, red}, {{4, 4}, red}, {{0, 4}, red}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  engine::SurfaceRasterizer::fill(s, {0, 0, 8, 8}, {0, 0}, quad, idx);
  EXPECT_EQ(px(1, 1) & 0xff000000u, 0u);
  EXPECT_NEAR(static_cast<int>(px(1, 1) >> 16 & 0xff), 192, 1);  // red: half of 255 over half of 128
  EXPECT_NEAR(static_cast<int>(px(1, 1) & 0xff), 64, 1);         // blue: half of 128
  EXPECT_EQ(px(5, 5), 0x00808080u);
  const std::uint8_t cover[2] = {255, 0};
  engine::SurfaceRasterizer::blendCoverage(s, {0, 0, 8, 8}, 6, 6, 2, 1, cover, Color::rgb(0, 0, 255));
  EXPECT_EQ(px(6, 6), 0x000000ffu);
  EXPECT_EQ(px(7, 6), 0x00808080u);
  SDL_FreeSurface(s);
  SDL_Surface* narrow = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 16, SDL_PIXELFORMAT_RGB565);
  EXPECT_FALSE(engine::SurfaceRasterizer::supports(narrow));
  SDL_FreeSurface(narrow);
  SDL_Surface* wide = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB2101010);
  EXPECT_FALSE(engine::SurfaceRasterizer::supports(wide));
  SDL_FreeSurface(wide);
}

TEST(SurfaceRasterizer, GradientsClampAtTheEndsOfTheRangeAndNeverWrap) {
  // A quad from one red at its left edge to another at its right, over black: every pixel is the
  // red at its centre, clamped to 0..255, whether the ends lie inside the range, beyond it, or
  // change by many levels a pixel.
  struct Case {
    float left, right, width;
  };
  for (const Case& c : {Case{0.0f, 1.0f, 32}, Case{-0.5f, 1.5f, 32}, Case{1.0f, 0.0f, 32}, Case{0.0f, 1.0f, 2},
                        Case{2.0f, -1.0f, 3}}) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 255));
    const Color a{c.left, 0, 0, 1}, b{c.right, 0, 0, 1};
    const engine::Vertex quad[4] = {{{0, 0}, a}, {{c.width, 0}, b}, {{c.width, 4}, b}, {{0, 4}, a}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    engine::SurfaceRasterizer::fill(s, {0, 0, 32, 4}, {0, 0}, quad, idx);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < static_cast<int>(c.width); ++x) {
        const float t = (static_cast<float>(x) + 0.5f) / c.width;
        const float want = std::clamp(c.left + (c.right - c.left) * t, 0.0f, 1.0f) * 255.0f;
        const int got = static_cast<const Uint8*>(s->pixels)[y * s->pitch + 4 * x];  // RGBA32: red first
        ASSERT_NEAR(got, want, 1.0f) << "from " << c.left << " to " << c.right << " over " << c.width << " at " << x;
      }
    SDL_FreeSurface(s);
  }
}

TEST(SurfaceRasterizer, VectorisedGradientsBlendExactlyAsThePlainPath) {
  // Gradients in every channel and in alpha, from fully clear (left as it was) to opaque, over
  // rows of one pixel and longer, cut by the clip at both ends: the vectorised blend and the plain
  // per-pixel one leave the same bytes, on surfaces with and without alpha.
  struct Shape {
    engine::Vertex v[4];
  };
  const Color clear{0.9f, 0.1f, 0.5f, 0}, opaque{0.1f, 0.8f, 0.3f, 1}, half{1, 1, 0, 0.5f}, nearly{0, 0, 1, 254.0f / 255},
              faint{1, 1, 1, 5.0f / 255};
  const Shape shapes[] = {
      {{{{-3, 1}, clear}, {{30, 2}, opaque}, {{29, 9}, opaque}, {{-2, 8}, clear}}},     // along the rows, past both clip ends
      {{{{4, -2}, half}, {{9, -2}, half}, {{9, 22}, opaque}, {{4, 22}, clear}}},        // down the rows
      {{{{10.5f, 3.2f}, nearly}, {{11.7f, 3.2f}, clear}, {{12.1f, 17.9f}, half}, {{10.2f, 16.3f}, opaque}}},  // thin
      {{{{2, 12}, opaque}, {{26, 10}, nearly}, {{20, 19}, clear}, {{3, 18}, half}}},
      {{{{0, 0}, clear}, {{27, 0}, faint}, {{27, 3}, faint}, {{0, 3}, clear}}},  // the faintest levels, one by one
  };
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  for (Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGB888}) {
    SDL_Surface* plain = SDL_CreateRGBSurfaceWithFormat(0, 28, 20, 32, format);
    SDL_Surface* vector = SDL_CreateRGBSurfaceWithFormat(0, 28, 20, 32, format);
    ASSERT_TRUE(plain && vector);
    for (int i = 0; i < 28 * 20; ++i)
      static_cast<Uint32*>(plain->pixels)[i] = static_cast<Uint32*>(vector->pixels)[i] = 0x9e3779b9u * (i + 1);
    const engine::SurfaceRasterizer::Clip clip{1, 0, 25, 19};
    for (const Shape& shape : shapes) {
      engine::SurfaceRasterizer::fill(plain, clip, {0, 0}, shape.v, idx, false);
      engine::SurfaceRasterizer::fill(vector, clip, {0, 0}, shape.v, idx, true);
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 28; ++x)
          ASSERT_EQ(static_cast<Uint32*>(plain->pixels)[y * 28 + x], static_cast<Uint32*>(vector->pixels)[y * 28 + x])
              << "at " << x << "," << y;
    }
    SDL_FreeSurface(plain);
    SDL_FreeSurface(vector);
  }
}

TEST(SurfaceRasterizer, CoverageWithItsRowsBlendsExactlyAsWithout) {
  // A coverage picture blended with its rows (clear ends skipped, the solid run filled) leaves
  // every byte as the plain per-pixel blend does: rows clear, solid, with several solid runs or
  // none, placed across each edge of the clip and beyond it, at alphas from 0 to 255.
  constexpr int kW = 9, kH = 7;
  const std::uint8_t cover[kH][kW] = {{0, 0, 0, 0, 0, 0, 0, 0, 0},     {0, 0, 40, 255, 255, 128, 0, 0, 0},
                                      {255, 255, 255, 255, 255, 255, 255, 255, 255}, {0, 255, 10, 255, 255, 255, 3, 255, 0},
                                      {7, 0, 0, 0, 0, 0, 0, 0, 9},     {0, 1, 2, 3, 4, 5, 6, 7, 8},
                                      {255, 0, 0, 0, 0, 0, 0, 0, 255}};
  const std::uint8_t* picture = &cover[0][0];
  const auto rows = engine::SurfaceRasterizer::rowsOf(picture, kW, kH);
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(kH));
  EXPECT_EQ(rows[0].begin, rows[0].end);  // a clear row
  EXPECT_EQ(rows[3].solidBegin, 3);        // the longest solid run
  EXPECT_EQ(rows[3].solidEnd, 6);
  for (Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGB888}) {
    SDL_Surface* plain = SDL_CreateRGBSurfaceWithFormat(0, 24, 20, 32, format);
    SDL_Surface* byRows = SDL_CreateRGBSurfaceWithFormat(0, 24, 20, 32, format);
    ASSERT_TRUE(plain && byRows);
    const engine::SurfaceRasterizer::Clip clip{2, 3, 21, 17};
    for (int alpha : {0, 1, 127, 128, 254, 255})
      for (int y = -8; y <= 19; y += 3)
        for (int x = -10; x <= 23; x += 4) {
          for (int i = 0; i < 24 * 20; ++i)  // the same mottled background in both
            static_cast<Uint32*>(plain->pixels)[i] = static_cast<Uint32*>(byRows->pixels)[i] = 0x9e3779b9u * (i + 1);
          const Color c = Color::rgb(200, 40, 90, alpha);
          engine::SurfaceRasterizer::blendCoverage(plain, clip, x, y, kW, kH, picture, c);
          engine::SurfaceRasterizer::blendCoverage(byRows, clip, x, y, kW, kH, picture, rows, c);
          ASSERT_EQ(std::memcmp(plain->pixels, byRows->pixels, static_cast<std::size_t>(plain->pitch) * 20), 0)
              << "at " << x << "," << y << " alpha " << alpha;
        }
    SDL_FreeSurface(plain);
    SDL_FreeSurface(byRows);
  }
}

TEST(OffscreenRender, CirclesHaveSoftEdgesAndSolidCentres) {
  // A world circle and a painter circle: full colour inside, a blend of it and the background
  // on the edge, background outside.
  Fixture f;
  addShape(f.scene, {0, 0, 0}, kRed)->setCircle(1);  // about 17.3 pixels of radius
  f.renderer.addOverlay([](engine::Painter& p) { engine::shapes::circle(p, {160, 40}, 12.3f, kGreen); });
  f.target.render(f.scene, f.renderer);
  EXPECT_TRUE(near(f.target.pixel(100, 100), kRed));
  EXPECT_TRUE(near(f.target.pixel(100, 80), kBackground));
  EXPECT_TRUE(near(f.target.pixel(160, 40), kGreen));
  EXPECT_TRUE(near(f.target.pixel(160, 60), kBackground));
  // Somewhere along a row through the circle's edge, a pixel is neither.
  int blended = 0;
  for (int x = 100; x < 125; ++x) {
    const Color c = f.target.pixel(x, 100);
    if (c.r > kBackground.r + 0.1f && c.r < kRed.r - 0.1f) ++blended;
  }
  EXPECT_GE(blended, 1);
  EXPECT_LE(blended, 3);
}

TEST(TextCache, EachStringAndSizeIsRasterisedOnce) {
  Fixture f;
  engine::SdlPainter& p = f.target.painter();
  const engine::Rect box{0, 0, 200, 50};
  for (int frame = 0; frame < 3; ++frame) {
    p.drawText("关卡 1", 24, Color{}, box, engine::TextAlign::Left);
    p.drawText("关卡 1", 24, kRed.withAlpha(0.5f), box, engine::TextAlign::Left);  // tinted, not re-rasterised
  }
  EXPECT_EQ(p.textCache().rasterisations(), 1u);
  p.drawText("关卡 1", 30, Color{}, box, engine::TextAlign::Left);
  p.drawText("x3", 24, Color{}, box, engine::TextAlign::Left);
  EXPECT_EQ(p.textCache().rasterisations(), 3u);
  const Vec2 size = p.measureText("关卡 1", 24);
  EXPECT_EQ(p.textCache().rasterisations(), 3u);
  EXPECT_GT(size.x, 40);
  EXPECT_GT(size.y, 20);
  EXPECT_GT(p.measureText("关卡 12", 24).x, size.x);
}

TEST(TextCache, EvictsTheLeastRecentlyUsedWhenFull) {
  Fixture f;
  engine::TextCache cache(f.target.painter().renderer(), f.fonts, 2);
  cache.get("a", 20);
  cache.get("b", 20);
  cache.get("a", 20);  // "b" is now the oldest
  cache.get("c", 20);
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache.rasterisations(), 3u);
  cache.get("a", 20);
  EXPECT_EQ(cache.rasterisations(), 3u);
  cache.get("b", 20);
  EXPECT_EQ(cache.rasterisations(), 4u);
}

TEST(Fonts, BadFontSettingsGiveClearErrors) {
  try {
    engine::FontLibrary lib(engine::FontFace{"/no/such/font.ttf", 0});
    FAIL() << "opened a missing font";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/no/such/font.ttf"), std::string::npos) << e.what();
  }
  const engine::FontFace face = engine::FontLibrary::locate();
  EXPECT_TRUE(std::filesystem::exists(face.path)) << face.path;
}

TEST(SpriteStore, MissingFilesAndNamesAreNamedInErrors) {
  engine::SpriteStore store;
  try {
    store.load("flag", "/no/such/flag.png");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/no/such/flag.png"), std::string::npos) << e.what();
  }
  try {
    store.get("flag");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("flag"), std::string::npos) << e.what();
  }
}
