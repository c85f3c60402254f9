/*
 * Feeds broken data files to the scene loader and checks both the exact error line and what a
 * failure leaves behind. A table pairs each file with the way it is loaded and the message
 * expected; other tests write their own temporary files to reach the size limit and the field
 * hint. The parser's depth limit is tested directly on strings. The last tests check that a failed
 * load leaves the scene unchanged and that a failed template fails again the next time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Scene.h"
#include "engine/data/DataFile.h"
#include "engine/data/LoadError.h"
#include "engine/loader/SceneLoaderFixtures.h"

using namespace fixtures;

namespace {

// Selects which loader entry point a case goes through, since the same broken file has to give the
// same message when loaded and when only validated.
enum class LoadAs { Scene, Template, Validation };

struct BrokenCase {
  const char* file;
  LoadAs as;
  std::string message;  // after "<data root>/"
};

// Runs the case and returns the error text. The scene is used only for LoadAs::Scene; the other
// two calls do not take one. A load that succeeds returns a text no case expects.
std::string loadError(SceneLoader& loader, Scene& scene, const BrokenCase& c) {
  try {
    switch (c.as) {
      case LoadAs::Scene: loader.loadScene(scene, c.file); break;
      case LoadAs::Template: loader.loadTemplate(c.file); break;
      case LoadAs::Validation: loader.validateScene(c.file); break;
    }
  } catch (const LoadError& e) {
    return e.what();
  }
  return "(loaded without error)";
}

// Must list the fields in the order the component describes them, because the hint is compared as
// a whole. A field added to Probe has to be added here at the same place.
const std::string kProbeFields =
    "speed, count, on, label, v2, v3, tint, weights, names, points, mood, target, buddy, waypoints, best, "
    "tiers, material, palette, shotTemplate, shotTemplates, divisor";

}  // namespace

TEST_F(LoaderTest, BrokenFilesFailWithOneClearLine) {
  const std::string root = dataRoot() + "/";
  // When a scene fails because of a template it names, the message holds two locations: the
  // scene's node and field first, then the template's full path and its own error. That is why
  // some entries insert root in the middle.
  const BrokenCase cases[] = {
      {"broken/not_json.json", LoadAs::Scene,
       "broken/not_json.json: line 2, column 16: invalid JSON: syntax error while parsing object key - "
       "unexpected '}'; expected string literal"},
      {"broken/missing.json", LoadAs::Scene, "broken/missing.json: cannot open: No such file or directory"},
      {"broken/too_deep.json", LoadAs::Scene, "broken/too_deep.json: line 1, column 138: nested deeper than 64 levels"},
      {"broken/duplicate_key.json", LoadAs::Scene,
       "broken/duplicate_key.json: key \"speed\" appears twice in one object"},
      {"broken/unknown_component.json", LoadAs::Scene,
       "broken/unknown_component.json: /A/B: unknown component type \"Rocket\""},
      {"broken/unknown_field.json", LoadAs::Scene,
       "broken/unknown_field.json: /A: Follower.probes: unknown field (known: leader, probe)"},
      {"broken/wrong_type.json", LoadAs::Scene,
       "broken/wrong_type.json: /Canvas/MainMenu/Price: Probe.speed: expected a number, got \"big\""},
      {"broken/wrong_type_in_list.json", LoadAs::Scene,
       "broken/wrong_type_in_list.json: /A: Probe.weights[1]: expected a number, got \"x\""},
      {"broken/wrong_type_in_record.json", LoadAs::Scene,
       "broken/wrong_type_in_record.json: /A: Probe.tiers[1].ballAdded: expected an integer, got 2.5"},
      {"broken/reference_not_a_path.json", LoadAs::Scene,
       "broken/reference_not_a_path.json: /A: Probe.target: expected a node path, got 5"},
      {"broken/dangling_reference.json", LoadAs::Scene,
       "broken/dangling_reference.json: /A: Probe.target: no node at \"/A/Missing\""},
      {"broken/reference_lacks_component.json", LoadAs::Scene,
       "broken/reference_lacks_component.json: /A: Probe.buddy: expected a Probe on \"/B\""},
      {"broken/unknown_asset.json", LoadAs::Scene,
       "broken/unknown_asset.json: /A: Probe.palette[1]: no material named \"green\""},
      {"broken/unknown_choice.json", LoadAs::Scene,
       "broken/unknown_choice.json: /A: Probe.mood: expected one of Calm, Angry, got \"Grumpy\""},
      {"broken/missing_template.json", LoadAs::Scene,
       "broken/missing_template.json: /A: Probe.shotTemplate: " + root +
           "templates/missing.json: cannot open: No such file or directory"},
      {"broken/broken_template.json", LoadAs::Scene,
       "broken/broken_template.json: /A: Probe.shotTemplate: " + root +
           "templates/broken_bullet.json: /Bullet: Probe.speed: expected a number, got true"},
      {"broken/template_outside_data.json", LoadAs::Scene,
       "broken/template_outside_data.json: /A: Probe.shotTemplate: \"../outside.json\" is not a file name inside the "
       "data folder"},
      {"broken/check_fails.json", LoadAs::Scene, "broken/check_fails.json: /A: Probe.divisor: must not be 0"},
      {"broken/check_fails.json", LoadAs::Validation, "broken/check_fails.json: /A: Probe.divisor: must not be 0"},
      {"broken/broken_template.json", LoadAs::Validation,
       "broken/broken_template.json: /A: Probe.shotTemplate: " + root +
           "templates/broken_bullet.json: /Bullet: Probe.speed: expected a number, got true"},
      {"broken/check_fails_in_record.json", LoadAs::Scene,
       "broken/check_fails_in_record.json: /A: Probe.tiers[0].weight: must not be negative"},
      {"broken/check_on_reference_fails.json", LoadAs::Scene,
       "broken/check_on_reference_fails.json: /A: Probe.buddy: must not be the probe itself"},
      {"broken/unknown_node_key.json", LoadAs::Scene,
       "broken/unknown_node_key.json: /A: unknown node key \"colour\" (known: name, tag, layer, active, position, "
       "rotation, scale, rect, components, children)"},
      {"broken/node_without_name.json", LoadAs::Scene,
       "broken/node_without_name.json: /A/<node 0>: name: every node needs a name"},
      {"templates/two_roots.json", LoadAs::Template,
       "templates/two_roots.json: a template holds exactly one top-level node, this one has 2"},
      {"templates/broken_bullet.json", LoadAs::Template,
       "templates/broken_bullet.json: /Bullet: Probe.speed: expected a number, got true"},
  };
  // One loader serves all the cases, so an earlier failure must not change a later message.
  // templates/broken_bullet.json is reached three times: through a loaded scene, through a
  // validated one, and directly.
  for (const BrokenCase& c : cases) {
    // Adds the file name to a failure, since every case fails on the same line of code.
    SCOPED_TRACE(c.file);
    Scene scene;
    EXPECT_EQ(loadError(loader, scene, c), root + c.message);
  }
}

TEST_F(LoaderTest, UnknownFieldHintListsWhatTheComponentTakes) {
  // The hint follows describe() order, so a designer sees every field the component takes.
  const auto dir = std::filesystem::temp_directory_path() / ("tugshot-hint-" + std::to_string(::getpid()));
  // The process id in the folder name keeps test programs running at the same time out of each
  // other's files.
  std::filesystem::create_directories(dir);
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before the loader opens it.
  std::ofstream(dir / "s.json") << R"({"nodes": [{"name": "A", "components": [{"type": "Probe", "fields": {"sped": 1}}]}]})";
  SceneLoader tempLoader(types, assets, dir);
  Scene scene;
  try {
    tempLoader.loadScene(scene, "s.json");
    ADD_FAILURE() << "loaded";
  } catch (const LoadError& e) {
    EXPECT_EQ(e.what(), (dir / "s.json").string() + ": /A: Probe.sped: unknown field (known: " + kProbeFields + ")");
  }
  std::filesystem::remove_all(dir);
}

TEST_F(LoaderTest, FileLargerThanTheBoundIsRefusedBeforeParsing) {
  const auto dir = std::filesystem::temp_directory_path() / ("tugshot-large-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    // The inner block closes the stream before loading; otherwise the last bytes could still sit
    // in its buffer.
    std::ofstream out(dir / "large.json", std::ios::binary);
    const std::string head = R"({"nodes": [], "pad": ")";
    // The head is 22 bytes and the ending 2, so with kMaxBytes - 23 filler bytes the file has
    // kMaxBytes + 1. The text is valid JSON, so a syntax error cannot be what stops it.
    out << head << std::string(DataFile::kMaxBytes - head.size() - 1, 'x') << "\"}";  // one byte over
  }
  SceneLoader tempLoader(types, assets, dir);
  Scene scene;
  try {
    tempLoader.loadScene(scene, "large.json");
    ADD_FAILURE() << "loaded";
  } catch (const LoadError& e) {
    EXPECT_EQ(e.what(), (dir / "large.json").string() + ": file is larger than 8 MiB");
  }
  std::filesystem::remove_all(dir);
}

TEST(DataFile, NestingDepthIsBoundedAtItsLimitNotBefore) {
  // Builds balanced brackets: nested(3) is "[[[]]]", which is three levels deep.
  const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_NO_THROW(DataFile::parse(nested(DataFile::kMaxDepth), "f"));
  EXPECT_THROW(DataFile::parse(nested(DataFile::kMaxDepth + 1), "f"), LoadError);
  // Brackets inside strings, escaped quotes included, are text.
  const std::string text = "[\"\\\"" + nested(200) + "\"]";
  // The text is one array holding one string, so its real depth is 1. A scan that took the escaped
  // quote for the end of the string would count the 200 brackets after it and refuse the file.
  EXPECT_NO_THROW(DataFile::parse(text, "f"));
  // Far too deep for the parser's recursion: refused by the scan instead of overflowing the stack.
  EXPECT_THROW(DataFile::parse(nested(1'000'000), "f"), LoadError);
}

TEST_F(LoaderTest, FailedLoadLeavesTheSceneAsItWas) {
  Scene scene;
  Node* keep = scene.createNode("Keep");
  // The counter is static and shared with other tests, so only the difference is meaningful.
  const int awakesBefore = Probe::awakes;
  // The dangling reference is found only after nodes and components were made.
  EXPECT_THROW(loader.loadScene(scene, "broken/dangling_reference.json"), LoadError);
  // The second failure hits the same scene, so leftovers from either load would show below.
  EXPECT_THROW(loader.loadScene(scene, "broken/check_fails.json"), LoadError);
  EXPECT_EQ(Probe::awakes, awakesBefore);
  // ASSERT, because child(0) on the next line needs a child to be there.
  ASSERT_EQ(scene.root().childCount(), 1);
  EXPECT_EQ(scene.root().child(0), keep);
  scene.runFrame(1.0f / 60);
  // Keep has no components, so a count of 0 after a full frame means that nothing made by the
  // failed loads still takes up a slot.
  EXPECT_EQ(scene.componentSlots(), 0u);
}

TEST_F(LoaderTest, FailedTemplateIsNotCached) {
  // The same call is made twice on purpose: if the first failure left an entry in the cache, the
  // second call would return it instead of throwing.
  EXPECT_THROW(loader.loadTemplate("templates/broken_bullet.json"), LoadError);
  EXPECT_THROW(loader.loadTemplate("templates/broken_bullet.json"), LoadError);
}
