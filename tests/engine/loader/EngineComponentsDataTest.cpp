// Engine components built from data files: every designer value arrives, references between UI
// elements are wired, named materials, gradients, sprites and clips are found, and bad values
// fail with one clear line. Also the libraries that load named materials and gradients.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/AudioClip.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/LoadError.h"
#include "engine/data/TypeScale.h"
#include "engine/loader/EngineComponents.h"
#include "engine/loader/SceneLoader.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Gradient.h"
#include "engine/render/GradientLibrary.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteStore.h"
#include "engine/render/TextLabel3D.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "support/ScratchDir.h"

using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {

// Ends in a slash because file names are appended directly. It is also the loader's data root, so
// the expected messages start with it.
const std::string kRoot = std::string(TUGSHOT_SOURCE_DIR) + "/tests/fixtures/data/engine/";

// Turns a failed load into its message so that tests can compare text. Only LoadError is caught:
// another exception type leaves the function and fails the test by itself.
template <class Fn>
std::string errorOf(Fn&& fn) {
  try {
    fn();
  } catch (const engine::LoadError& e) {
    return e.what();
  }
  // A stand-alone answer for the case without a throw: it equals none of the expected messages, so
  // a broken file that loads fails the comparison and shows why.
  return "(no error)";
}

// Gives each test fresh registries filled with the engine's component types, the asset kinds, and
// the materials, gradients, sprite and clip that the scene files name. Members are initialised
// before the constructor body runs, so the loader is built on empty registries and has to see what
// is added to them afterwards.
class EngineComponentsDataTest : public testing::Test {
 protected:
  EngineComponentsDataTest() {
    engine::registerEngineComponents(types);
    engine::declareEngineAssetKinds(assets);
    engine::MaterialLibrary::load(kRoot + "materials.json", assets);
    engine::GradientLibrary::load(kRoot + "gradients.json", assets);
    assets.add("flag", flag);
    assets.add("hit", hit);
    // This goes to the scale returned by shared(), not to a fixture member, and the constructor
    // runs again for each test, so adding the same two sizes repeatedly must work. The text_size
    // case below expects exactly these names, body and title, in its message; adding a size here
    // changes that text.
    engine::TypeScale::shared().add(nlohmann::json::parse(R"({"sizes": {"body": 40, "title": 64}})"), "sizes.json");
  }

  // A new scene for each call keeps one broken file from influencing the result of the next.
  std::string loadError(const std::string& file) {
    engine::Scene scene;
    return errorOf([&] { loader.loadScene(scene, file); });
  }

  // No texture is needed, because the tests compare only the name, the pixel size and the layout.
  // The 64 x 32 size is what the panel check reads back.
  std::shared_ptr<engine::Sprite> flag = std::make_shared<engine::Sprite>(engine::Sprite{nullptr, 64, 32, "flag"});
  // The vector constructor zero-fills the 100 samples, so the clip is silent. The test keeps this
  // pointer to compare it with the one the speaker ends up with.
  std::shared_ptr<engine::AudioClip> hit = std::make_shared<engine::AudioClip>(std::vector<std::int16_t>(100), 44100);
  engine::ComponentRegistry types;
  engine::AssetRegistry assets;
  // Declared after types and assets because members are built in declaration order and the loader
  // takes both.
  engine::SceneLoader loader{types, assets, kRoot};
};

// Looks up a component by node path and records a failure naming the path when the node or the
// component is missing. EXPECT is used since gtest's ASSERT macros return without a value and
// cannot stand in a function that returns a pointer. The result is null after such a failure.
template <class T>
T* get(engine::Scene& scene, const char* path) {
  engine::Node* node = scene.find(path);
  EXPECT_NE(node, nullptr) << path;
  T* c = node ? node->getComponent<T>() : nullptr;
  EXPECT_NE(c, nullptr) << path;
  return c;
}

}  // namespace

// Compares wired references as pointers: a field naming another node must end up holding the very
// component that lives there, not an equal one elsewhere.
TEST_F(EngineComponentsDataTest, UiComponentsTakeTheirValuesAndWiring) {
  engine::Scene scene;
  loader.loadScene(scene, "scene.json");
  // One frame runs before the checks, so tints and label texts are read as they stand after an
  // update and not just as the file left them.
  scene.runFrame(1.0f / 60);

  EXPECT_FLOAT_EQ(get<engine::EventSystem>(scene, "/EventSystem")->dragThreshold(), 12);
  EXPECT_EQ(get<engine::Canvas>(scene, "/Canvas")->referenceResolution(), Vec2(720, 1280));

  auto* panel = get<engine::Image>(scene, "/Canvas/Panel");
  EXPECT_EQ(panel->color(), Color::rgb(0x2B, 0x6C, 0xF0));
  // ASSERT stops the test here when the optional is empty, since the next lines dereference it.
  ASSERT_TRUE(panel->sprite().has_value());
  EXPECT_EQ(panel->sprite()->name, "flag");
  EXPECT_EQ(panel->sprite()->width, 64);
  EXPECT_FLOAT_EQ(panel->cornerRadius(), 24);
  EXPECT_TRUE(panel->preserveAspect());
  EXPECT_FALSE(panel->raycastTarget());

  auto* title = get<engine::Text>(scene, "/Canvas/Title");
  EXPECT_EQ(title->text(), "准备好了吗?");
  EXPECT_FLOAT_EQ(title->fontSize(), 64);
  EXPECT_EQ(title->alignment(), engine::TextAlign::TopLeft);
  // The fourth argument is alpha in bytes: 0x80 is 128 of 255, about half opaque.
  EXPECT_EQ(title->color(), Color::rgb(255, 255, 255, 0x80));
  EXPECT_TRUE(title->raycastTarget());

  // The named target image takes the disabled tint; the image on the button's node does not.
  auto* button = get<engine::Button>(scene, "/Canvas/PlayButton");
  auto* frame = get<engine::Image>(scene, "/Canvas/PlayButton/Frame");
  EXPECT_EQ(button->targetGraphic(), frame);
  EXPECT_FALSE(button->interactable());
  EXPECT_EQ(frame->tint(), Color::rgb(0x80, 0x80, 0x80, 0x80));
  // Color{} is the default colour, which here means an image that no button has tinted.
  EXPECT_EQ(get<engine::Image>(scene, "/Canvas/PlayButton")->tint(), Color{});
  // Without a named target, the button tints the image on its own node.
  auto* plain = get<engine::Button>(scene, "/Canvas/DefaultButton");
  EXPECT_EQ(plain->targetGraphic(), get<engine::Image>(scene, "/Canvas/DefaultButton"));
  // The tint is read through targetGraphic(), so this checks the fallback and the tinting
  // together.
  EXPECT_EQ(plain->targetGraphic()->tint(), Color::rgb(255, 0, 0, 0x80));

  auto* field = get<engine::InputField>(scene, "/Canvas/Name");
  EXPECT_EQ(field->text(), "Play");  // cut to the character limit
  // The limit of 4 matches the four letters of "Play", so the text fills it exactly.
  EXPECT_EQ(field->characterLimit(), 4);
  EXPECT_FALSE(field->interactable());
  EXPECT_EQ(field->textComponent(), get<engine::Text>(scene, "/Canvas/Name/Label"));
  EXPECT_EQ(field->placeholder(), get<engine::Text>(scene, "/Canvas/Name/Hint"));
  // The wired label has to show the same cut text as the field, or the player would see characters
  // the field does not hold.
  EXPECT_EQ(field->textComponent()->text(), "Play");

  auto* list = get<engine::ScrollView>(scene, "/Canvas/List");
  // Content and viewport are different nodes, one inside the other, so swapping the two references
  // would fail here.
  EXPECT_EQ(list->content(), get<engine::RectTransform>(scene, "/Canvas/List/Viewport/Content"));
  EXPECT_EQ(list->viewport(), get<engine::RectTransform>(scene, "/Canvas/List/Viewport"));
  // The two axes are expected to differ, which catches a loader that mixes them up.
  EXPECT_TRUE(list->horizontal());
  EXPECT_FALSE(list->vertical());
  EXPECT_FLOAT_EQ(list->wheelStep(), 50);
  EXPECT_NE(scene.find("/Canvas/List/Viewport")->getComponent<engine::RectMask>(), nullptr);

  // A rect transform named as a component reads the same values as a node's "rect".
  auto* badge = get<engine::RectTransform>(scene, "/Canvas/Badge");
  EXPECT_EQ(badge->anchorMin(), Vec2(1, 1));
  EXPECT_EQ(badge->anchorMax(), Vec2(1, 1));
  EXPECT_EQ(badge->pivot(), Vec2(1, 1));
  EXPECT_EQ(badge->anchoredPosition(), Vec2(-10, -10));
  EXPECT_EQ(badge->sizeDelta(), Vec2(64, 64));
}

// Reads the components straight after loading, without running a frame: the values must already be
// there once loadScene returns.
TEST_F(EngineComponentsDataTest, WorldComponentsTakeTheirValuesAndAssets) {
  engine::Scene scene;
  loader.loadScene(scene, "scene.json");

  auto* camera = get<engine::Camera>(scene, "/Camera");
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 50);
  EXPECT_FLOAT_EQ(camera->nearClip(), 0.5f);
  EXPECT_FLOAT_EQ(camera->farClip(), 200);
  EXPECT_EQ(camera->backgroundColor(), Color::rgb(0x10, 0x18, 0x20));

  auto* floorA = get<engine::ShapeRenderer>(scene, "/FloorA");
  EXPECT_EQ(floorA->kind(), engine::ShapeRenderer::Kind::RoundedRectangle);
  EXPECT_EQ(floorA->size(), Vec2(4, 8));
  EXPECT_FLOAT_EQ(floorA->cornerRadius(), 0.5f);
  // The extra parentheses keep the commas of the braced value inside one macro argument; the
  // preprocessor does not group by braces. The same is done for the lists further down.
  EXPECT_EQ(floorA->color(), (Color{1, 1, 1, 0.5f}));
  EXPECT_EQ(floorA->sortingOrder(), -1);
  // The renderer's own colour, half-transparent white above, and the material's colours are
  // separate values, and loading one must not overwrite the other.
  EXPECT_EQ(floorA->material().color, Color::rgb(0x2B, 0x6C, 0xF0));
  EXPECT_EQ(floorA->material().colorAbove, Color::rgb(0xE5, 0x48, 0x4D));
  // splitHeight() is an optional, so 0 is a height that is really set. Wall, in the material
  // library test, has no value at all.
  EXPECT_EQ(floorA->material().splitHeight(), 0.0f);

  auto* floorB = get<engine::ShapeRenderer>(scene, "/FloorB");
  EXPECT_EQ(floorB->kind(), engine::ShapeRenderer::Kind::Circle);
  EXPECT_FLOAT_EQ(floorB->cornerRadius(), 2);  // the circle's radius
  // The size follows from the radius: 2 on each side of the centre gives 4 x 4.
  EXPECT_EQ(floorB->size(), Vec2(4, 4));
  // Each renderer holds its own copy of the named material.
  floorA->material().setFloat("Height", 3);
  EXPECT_EQ(floorA->material().splitHeight(), 3.0f);
  EXPECT_EQ(floorB->material().splitHeight(), 0.0f);
  // The registry's material must stay at 0 as well. If the renderer changed the shared one, each
  // later user of ArenaFloor would start at height 3.
  EXPECT_EQ(assets.find<engine::Material>("ArenaFloor")->splitHeight(), 0.0f);

  auto* ramp = get<engine::ShapeRenderer>(scene, "/Ramp");
  EXPECT_EQ(ramp->kind(), engine::ShapeRenderer::Kind::Polygon);
  // The points must keep the order of the file, since the order defines the outline.
  EXPECT_EQ(ramp->points(), (std::vector<Vec2>{{0, 0}, {2, 0}, {2, 1}}));

  auto* trail = get<engine::TrailRenderer>(scene, "/Ball");
  EXPECT_FLOAT_EQ(trail->time(), 0.5f);
  EXPECT_FLOAT_EQ(trail->startWidth(), 0.3f);
  EXPECT_FLOAT_EQ(trail->endWidth(), 0.1f);
  EXPECT_FLOAT_EQ(trail->minVertexDistance(), 0.05f);
  EXPECT_FALSE(trail->emitting());
  // The trail's yellow is kept apart from its gradient, whose colours are checked below.
  EXPECT_EQ(trail->color(), Color::rgb(255, 255, 0));
  EXPECT_EQ(trail->sortingOrder(), 2);
  // Between the two ends only alpha changes, from 255 to 0, while the colour stays white: the
  // trail fades out without darkening.
  EXPECT_EQ(trail->colorGradient().evaluate(0), Color::rgb(255, 255, 255, 255));
  EXPECT_EQ(trail->colorGradient().evaluate(1), Color::rgb(255, 255, 255, 0));

  auto* label = get<engine::TextLabel3D>(scene, "/Gate");
  EXPECT_EQ(label->text(), "x3");
  EXPECT_FLOAT_EQ(label->fontSize(), 0.8f);
  EXPECT_EQ(label->alignment(), engine::TextAlign::Bottom);
  EXPECT_EQ(label->color(), Color::rgb(0, 255, 0));
  EXPECT_EQ(label->sortingOrder(), 5);

  auto* sparks = get<engine::ParticleBurst>(scene, "/Sparks");
  // Speed, lifetime and size are ranges, so both ends are checked; a swapped or doubled end would
  // show.
  const engine::ParticleBurst::Settings& s = sparks->settings();
  EXPECT_EQ(s.count, 8);
  EXPECT_FLOAT_EQ(s.speed.min, 1);
  EXPECT_FLOAT_EQ(s.speed.max, 2);
  EXPECT_FLOAT_EQ(s.lifetime.min, 0.1f);
  EXPECT_FLOAT_EQ(s.lifetime.max, 0.2f);
  EXPECT_FLOAT_EQ(s.size.min, 0.05f);
  EXPECT_FLOAT_EQ(s.size.max, 0.1f);
  EXPECT_EQ(s.colors, (std::vector<Color>{Color::rgb(255, 0, 0), Color::rgb(0, 255, 0)}));
  EXPECT_EQ(s.gravity, Vec3(0, -9.8f, 0));
  EXPECT_FLOAT_EQ(s.drag, 1);
  EXPECT_FALSE(s.planar);
  EXPECT_FALSE(s.playOnStart);
  EXPECT_TRUE(s.destroyWhenDone);
  EXPECT_EQ(sparks->sortingOrder(), 7);

  auto* flagRenderer = get<engine::SpriteRenderer>(scene, "/Flag");
  EXPECT_EQ(flagRenderer->sprite().name, "flag");
  // The pixel size alone would give 64 / 50 = 1.28 by 32 / 50 = 0.64 units, so 2 x 1 shows that a
  // size set for the renderer is not replaced by one worked out from the sprite.
  EXPECT_EQ(flagRenderer->size(), Vec2(2, 1));
  EXPECT_FLOAT_EQ(flagRenderer->pixelsPerUnit(), 50);
  EXPECT_EQ(flagRenderer->sortingOrder(), 3);

  auto* speaker = get<engine::AudioSource>(scene, "/Speaker");
  EXPECT_FLOAT_EQ(speaker->volume(), 0.25f);
  // Comparing shared pointers checks identity: the source plays the registered clip itself, not a
  // copy.
  EXPECT_EQ(speaker->clip(), hit);
}

// Covers the registry in both directions, from name to type and from C++ type back to name. The
// scene files above do not prove that physics types are registered, so this test does.
TEST_F(EngineComponentsDataTest, PhysicsComponentsAreRegisteredToo) {
  EXPECT_NE(types.find("CircleCollider2D"), nullptr);
  EXPECT_NE(types.find("Rigidbody2D"), nullptr);
  EXPECT_EQ(types.nameOf(typeid(engine::CircleCollider2D)), "CircleCollider2D");
}

// Runs one broken file for each rule and compares the whole message, so rewording an error means
// changing this table too. Each line leads from the file to the node path, then to
// Component.field, then to the reason.
TEST_F(EngineComponentsDataTest, BadDesignerValuesFailWithOneClearLine) {
  // The first entry is both the file name without its extension and the label of a failure. Where
  // a rule ties two fields together, one of them gets the blame: farClip when it does not exceed
  // nearClip, crowdTo when it does not exceed crowdFrom.
  const std::pair<const char*, std::string> cases[] = {
      {"alignment",
       "/Canvas/T: Text.alignment: expected one of TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, "
       "BottomRight, got \"Middle\""},
      {"unknown_material", "/Floor: ShapeRenderer.material: no material named \"Lava\""},
      {"negative_size", "/Floor: ShapeRenderer.size: must be finite and >= 0"},
      {"bad_colour",
       "/Canvas/Back: Image.color: expected a colour ([r, g, b, a] in 0..1 or \"#rrggbbaa\"), got \"#12345\""},
      {"negative_corner", "/Canvas/Back: Image.cornerRadius: must be >= 0"},
      {"corner_too_big", "/Floor: ShapeRenderer.cornerRadius: must be >= 0 and at most half the smaller side"},
      {"short_polygon", "/Ramp: ShapeRenderer.points: a polygon needs at least 3 points"},
      {"unknown_shape",
       "/Floor: ShapeRenderer.shape: expected one of Rectangle, RoundedRectangle, Circle, Polygon, got \"Star\""},
      {"clip_planes", "/Camera: Camera.farClip: must be greater than nearClip"},
      {"button_target", "/Canvas/B: Button.targetGraphic: expected a Image on \"/Canvas\""},
      {"particle_range", "/Sparks: ParticleBurst.lifetime: must be [min, max] with 0 <= min <= max"},
      {"unknown_gradient", "/Ball: TrailRenderer.gradient: no gradient named \"Rainbow\""},
      {"trail_crowd", "/Ball: TrailRenderer.crowdTo: must be greater than crowdFrom"},
      {"two_rects",
       "/Canvas/Box: RectTransform: a node has one rect transform: give it either \"rect\" or a RectTransform "
       "component, not both"},
      {"volume", "/Speaker: AudioSource.volume: must be between 0 and 1"},
      {"character_limit", "/Canvas/Name: InputField.characterLimit: must be >= 0 (0: no limit)"},
      {"text_size", "/Canvas/T: Text.textSize: expected a text size of the type scale: one of body, title"},
  };
  for (const auto& [name, message] : cases) {
    const std::string file = std::string("broken/") + name + ".json";
    // For "volume" the expected line is kRoot, then "broken/volume.json", then ": /Speaker:
    // AudioSource.volume: must be between 0 and 1".
    EXPECT_EQ(loadError(file), kRoot + file + ": " + message) << name;
  }
}

// Uses a registry of its own instead of the fixture, so the count that load returns and the names
// found come from this one file.
TEST(MaterialLibraryTest, ReadsNamedMaterials) {
  engine::AssetRegistry assets;
  EXPECT_EQ(engine::MaterialLibrary::load(kRoot + "materials.json", assets), 2);
  const auto floor = assets.find<engine::Material>("ArenaFloor");
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(floor->color, Color::rgb(0x2B, 0x6C, 0xF0));
  EXPECT_EQ(floor->colorAbove, Color::rgb(0xE5, 0x48, 0x4D));
  EXPECT_EQ(floor->splitParameter, "Height");
  // splitParameter names one of the material's floats, and that float has to exist for a split
  // height to be found.
  EXPECT_TRUE(floor->hasFloat("Height"));
  const auto wall = assets.find<engine::Material>("Wall");
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->color, (Color{0.2f, 0.2f, 0.25f, 1}));
  EXPECT_FLOAT_EQ(wall->getFloat("Bounce"), 0.8f);
  EXPECT_FLOAT_EQ(wall->getFloat("Glow"), 2);
  // No value is expected here, not 0, because 0 would be a valid place to split.
  EXPECT_FALSE(wall->splitHeight().has_value());
}

// Loading is all or nothing: a reader must check the whole file before it adds the first material,
// or a failure would leave half of the file in the registry.
TEST(MaterialLibraryTest, BrokenMaterialsFailWithOneClearLineAndAddNothing) {
  engine::AssetRegistry assets;
  // The file's first material is fine; the second fails, so neither is added.
  EXPECT_EQ(errorOf([&] { engine::MaterialLibrary::load(kRoot + "bad_materials.json", assets); }),
            kRoot + "bad_materials.json: Lava.floats.Height: expected a number, got \"high\"");
  EXPECT_EQ(assets.find<engine::Material>("ArenaFloor"), nullptr);
  // Only the file name is looked for, so the wording of the reason stays free. The "(no error)"
  // answer does not contain it either, so a load that wrongly succeeds fails too.
  EXPECT_NE(
      errorOf([&] { engine::MaterialLibrary::load(kRoot + "no_such_file.json", assets); }).find("no_such_file.json"),
      std::string::npos);

  // These cases go through add() with JSON parsed in memory; "m.json" is just the label put in
  // front of messages. Values are echoed as compact JSON, which is why [1, 2] comes back as [1,2].
  // The "brick" case fails because this registry holds no sprites.
  const std::pair<const char*, std::string> cases[] = {
      {R"([1, 2])", "m.json: expected an object of named materials, got [1,2]"},
      {R"({"A": 3})", "m.json: A: expected an object of material fields, got 3"},
      {R"({"A": {"color": "blue"}})",
       "m.json: A.color: expected a colour ([r, g, b, a] in 0..1 or \"#rrggbbaa\"), got \"blue\""},
      {R"({"A": {"colorAbove": [2, 0, 0]}})",
       "m.json: A.colorAbove: expected a colour ([r, g, b, a] in 0..1 or \"#rrggbbaa\"), got [2,0,0]"},
      {R"({"A": {"splitParameter": 5}})", "m.json: A.splitParameter: expected a string, got 5"},
      {R"({"A": {"floats": [1]}})", "m.json: A.floats: expected an object of named numbers, got [1]"},
      {R"({"A": {"texture": "brick"}})", "m.json: A.texture: no sprite named \"brick\""},
      {R"({"A": {"colour": "#FFFFFF"}})",
       "m.json: A.colour: unknown field (known: color, colorAbove, splitParameter, floats, texture)"},
      {R"({"": {}})", "m.json: a material name must not be empty"},
  };
  for (const auto& [text, message] : cases)
    EXPECT_EQ(errorOf([&] { engine::MaterialLibrary::add(nlohmann::json::parse(text), "m.json", assets); }), message)
        << text;
}

TEST(GradientLibraryTest, ReadsNamedGradientsAndRejectsBrokenOnes) {
  engine::AssetRegistry assets;
  EXPECT_EQ(engine::GradientLibrary::load(kRoot + "gradients.json", assets), 2);
  const auto trail = assets.find<engine::Gradient>("BallTrail");
  ASSERT_NE(trail, nullptr);
  EXPECT_EQ(trail->evaluate(0), Color::rgb(255, 255, 255, 255));  // keys sorted by time
  // Halfway along, alpha has gone from 1 to 0.5, so the fade is gradual and not a jump at the end.
  EXPECT_FLOAT_EQ(trail->evaluate(0.5f).a, 0.5f);
  EXPECT_EQ(assets.find<engine::Gradient>("Spark")->evaluate(0), (Color{1, 0.5f, 0, 1}));

  // Keys are counted from 0, so G[1] is the second key. The key in the last case also lacks "time"
  // and "color", yet the unknown field is what gets reported: a misspelt name is shown as such and
  // not as a missing one.
  const std::pair<const char*, std::string> cases[] = {
      {R"({"G": []})", "g.json: G: expected a non-empty list of keys, got []"},
      {R"({"G": [{"time": 2, "color": "#FFFFFF"}]})", "g.json: G[0].time: expected a number in 0..1, got 2"},
      {R"({"G": [{"time": 0, "color": "#FFFFFF"}, {"time": 1}]})", "g.json: G[1]: missing \"color\""},
      {R"({"G": [{"color": "#FFFFFF"}]})", "g.json: G[0]: missing \"time\""},
      {R"({"G": [{"time": 0, "color": "white"}]})",
       "g.json: G[0].color: expected a colour ([r, g, b, a] in 0..1 or \"#rrggbbaa\"), got \"white\""},
      {R"({"G": [{"t": 0}]})", "g.json: G[0].t: unknown field (known: time, color)"},
  };
  for (const auto& [text, message] : cases)
    EXPECT_EQ(errorOf([&] { engine::GradientLibrary::add(nlohmann::json::parse(text), "g.json", assets); }), message)
        << text;
}

// Follows a picture from disk to use: PNG files are written to a scratch folder, loaded into the
// store, registered as assets, and finally named by a material.
TEST(SpriteAssetsTest, EveryPngOfAFolderBecomesANamedSpriteAsset) {
  support::ScratchDir dir;
  // The widths differ, 6 and 3, so a sprite registered under the wrong name would be noticed.
  for (const auto& [name, width] : {std::pair{"flag", 6}, std::pair{"ball", 3}}) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, 2, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SavePNG(s, (dir / (std::string(name) + ".png")).string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
  }
  // A file that is no PNG must be skipped without an error; the count of 2 and the failed lookup
  // of "notes" below check that.
  support::writeBytes(dir / "notes.txt", "not a picture");

  engine::SpriteStore store;
  engine::AssetRegistry assets;
  engine::declareEngineAssetKinds(assets);
  store.loadFolder(dir.path().string());
  // The store has to be filled first, because registerAll hands over what loadFolder has read.
  EXPECT_EQ(store.registerAll(assets), 2);
  const auto flag = assets.find<engine::Sprite>("flag");
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->name, "flag");
  EXPECT_EQ(flag->width, 6);
  EXPECT_EQ(flag->height, 2);
  // The registered sprite and the store's sprite must refer to the same texture, so that the
  // picture is not uploaded twice.
  EXPECT_EQ(flag->texture, store.get("flag").texture);
  EXPECT_EQ(assets.find<engine::Sprite>("ball")->width, 3);
  EXPECT_EQ(assets.find<engine::Sprite>("notes"), nullptr);

  // A material may name one of them as its texture.
  engine::MaterialLibrary::add(nlohmann::json::parse(R"({"Flagged": {"texture": "flag"}})"), "m.json", assets);
  // The material names a sprite but keeps its texture, so the sprite must be registered before the
  // material is added.
  EXPECT_EQ(assets.find<engine::Material>("Flagged")->texture, flag->texture);
}
