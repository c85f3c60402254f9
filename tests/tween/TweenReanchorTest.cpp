// The designer's re-anchoring of tween records on a scene file: shows end at the element's
// layout, the other lists start there, the file keeps its form and a backup.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/LoadError.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "tween/TweenReanchor.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kFixture = fs::path(TUGSHOT_SOURCE_DIR) / "tests/fixtures/data/tween/reanchor.json";

// Reads the file from disk again on every call, so a check sees what was really written and not a
// cached tree. The path is fixed: first root node, child number `node`, its first component. A
// fixture that puts another component first would make this look in the wrong fields. The value is
// returned as a copy because the parsed tree is a temporary.
json records(const fs::path& file, int node, const char* list) {
  std::ifstream in(file);
  return json::parse(in)["nodes"][0]["children"][node]["components"][0]["fields"][list];
}

}  // namespace

TEST(TweenReanchor, ShowsEndAndTheOtherListsStartAtTheLayoutAndTheFileKeepsItsForm) {
  support::ScratchDir dir;
  const fs::path file = dir / "scene.json";
  // The run rewrites its argument in place, so it gets a copy and the fixture stays usable as the
  // reference for the byte comparisons below.
  fs::copy_file(kFixture, file);
  engine::Log::Capture log;
  const auto shifts = TweenReanchor::run(file);

  // The three shifts are the first record of the show, hide and idle lists. The check is an ASSERT
  // because shifts[0] is indexed next.
  ASSERT_EQ(shifts.size(), 3u);
  EXPECT_EQ(shifts[0].where, "/Canvas/Badge: MagicUIElement.showTweens[0]");
  EXPECT_FLOAT_EQ(shifts[0].dy, -30);
  EXPECT_EQ(log.count("!"), 1u) << log.text();  // one line per shifted show record
  const json show = records(file, 0, "showTweens");
  EXPECT_EQ(show[0]["moveStart"], json::parse("[0, 10, 0]"));
  EXPECT_EQ(show[0]["moveEnd"], json::parse("[0, -230, 0]"));
  // This second show record already starts at -230 in the fixture: the expected tree below gives
  // it no new number, and it adds nothing to the three shifts.
  EXPECT_EQ(show[1]["moveStart"], json::parse("[0, -230, 0]"));
  const json hide = records(file, 0, "hideTweens");
  EXPECT_EQ(hide[0]["moveStart"], json::parse("[0, -230, 0]"));
  EXPECT_EQ(hide[0]["moveEnd"], json::parse("[0.5, 10, 0]"));
  const json idle = records(file, 0, "idleTweens");  // absent values are the code's (0, 0, 0)
  // The whole record is shifted, not just its start: from an absent (0, 0, 0) both ends become
  // (12, 34, 0), so it still travels no distance.
  EXPECT_EQ(idle[0]["moveStart"], json::parse("[12, 34, 0]"));
  EXPECT_EQ(records(file, 1, "showTweens")[0]["moveEnd"], json::parse("[1, 1, 0]"));

  EXPECT_EQ(support::readBytes(dir / "scene.json.bak"), support::readBytes(kFixture));
  // Same key order and indentation: only the shifted numbers differ.
  // The fixture's own form (one-space indent, key order) with just the new numbers.
  nlohmann::ordered_json expected = nlohmann::ordered_json::parse(support::readBytes(kFixture));
  // ordered_json keeps the keys in file order, where plain json would sort them and break the byte
  // comparison. The reference binds into `expected`, so the edits below change the tree that is
  // dumped.
  auto& badge = expected["nodes"][0]["children"][0]["components"][0]["fields"];
  badge["showTweens"][0]["moveStart"][1] = 10;
  badge["showTweens"][0]["moveEnd"][1] = -230;
  badge["hideTweens"][0]["moveStart"][1] = -230;
  badge["hideTweens"][0]["moveEnd"][1] = 10;
  // The idle record has no such keys yet, so assigning appends them. Start must come before end
  // here, as the order of insertion becomes the order in the dumped text.
  badge["idleTweens"][0]["moveStart"] = {12, 34, 0};
  badge["idleTweens"][0]["moveEnd"] = {12, 34, 0};
  const std::string edited = support::readBytes(file);
  EXPECT_EQ(edited, expected.dump(1));

  // The capture still holds the line from the first run, which would make the last check fail.
  log.clear();
  EXPECT_TRUE(TweenReanchor::run(file).empty());  // a second run finds everything in place
  EXPECT_EQ(support::readBytes(file), edited);
  EXPECT_FALSE(log.contains("!"));
}

TEST(TweenReanchor, ABrokenFileIsRefusedAndLeftAsItWas) {
  support::ScratchDir dir;
  const fs::path file = dir / "scene.json";
  // The stream is a temporary that closes at the end of this statement, so the text is on disk
  // before it is read back.
  std::ofstream(file) << "{\"nodes\": [{\"name\": \"A\", \"components\": [{\"type\": \"MagicUIElement\", \"fields\": "
                         "{\"AutomaticChangeTween\": true, \"showTweens\": [{\"TargetRectTransform\": \"/Nowhere\"}]}}]}]}";
  const std::string before = support::readBytes(file);
  try {
    TweenReanchor::run(file);
    // Reached only when nothing was thrown; without it a run that accepted the file would skip the
    // message check unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const engine::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("/A: MagicUIElement.showTweens[0].TargetRectTransform: no node at \"/Nowhere\""),
              std::string::npos)
        << e.what();
  }
  EXPECT_EQ(support::readBytes(file), before);
  // No backup either: the refusal comes before anything is written beside the scene.
  EXPECT_FALSE(fs::exists(dir / "scene.json.bak"));

  // The same refusal seen from the command line: a file that cannot be opened must give a non-zero
  // exit code and a message naming it. The single quotes keep a path with spaces as one argument.
  const auto [code, output] = support::runCommand(std::string("'") + TUGSHOT_BINARY + "' --reanchor-tweens '" +
                                                  (dir / "missing.json").string() + "'");
  EXPECT_NE(code, 0);
  EXPECT_NE(output.find("missing.json: cannot open"), std::string::npos) << output;
}

TEST(TweenReanchor, TheShippedScenesAreAnchored) {
  // A designer who moves a screen element runs the command; the shipped files are kept so.
  support::ScratchDir dir;
  for (const char* scene : {"game.json", "tween-demo.json"}) {
    fs::copy_file(fs::path(TUGSHOT_SOURCE_DIR) / "data/scenes" / scene, dir / scene);
    // An empty result means no record needed shifting. The run works on a copy, so a scene out of
    // place fails here without being altered in the source tree.
    EXPECT_TRUE(TweenReanchor::run(dir / scene).empty()) << scene;
  }
}

namespace {
const fs::path kCaptureFixture = fs::path(TUGSHOT_SOURCE_DIR) / "tests/fixtures/data/tween/capture.json";
}  // namespace

TEST(TweenCapture, TheChosenRecordTakesTheTargetsLayoutAsItsStartOrEnd) {
  support::ScratchDir dir;
  const fs::path file = dir / "scene.json";
  fs::copy_file(kCaptureFixture, file);

  // The caller names just the element and the side, false for the end and true for the start;
  // which record is written follows from the element's own data, here the second hide record.
  const TweenReanchor::Capture end = TweenReanchor::capture(file, "/Canvas/Title", false);
  EXPECT_EQ(end.where, "/Canvas/Title: MagicUIElement.hideTweens[1]");
  EXPECT_TRUE(end.changed);
  const json away = records(file, 0, "hideTweens")[1];
  EXPECT_EQ(away["moveEnd"], json::parse("[40, -330, 0]"));
  // 10 - 22 is -12, stored as the equal angle in 0..360: 360 - 12 = 348.
  EXPECT_EQ(away["rotationEnd"], json::parse("[0, 0, 348]"));  // the world turn: 10 - 22 degrees
  EXPECT_EQ(away["scaleEnd"], json::parse("[0.5, 0.25, 1]"));
  EXPECT_EQ(away["FadeEnd"], 0.2) << "the text's alpha: the last colour target present wins";
  EXPECT_EQ(away["FadeStart"], 1) << "the start values stay";
  EXPECT_FALSE(away.contains("moveStart"));
  // The first hide record has the same target, so this shows that the choice goes by record and
  // not by target.
  EXPECT_EQ(records(file, 0, "hideTweens")[0], json::parse(R"({"Name": "untouched", "type": "Fade",
                                                                "TargetRectTransform": "/Canvas/Title"})"));
  EXPECT_EQ(support::readBytes(dir / "scene.json.bak"), support::readBytes(kCaptureFixture));

  const std::string once = support::readBytes(file);
  EXPECT_FALSE(TweenReanchor::capture(file, "/Canvas/Title", false).changed) << "a second capture changes nothing";
  EXPECT_EQ(support::readBytes(file), once);
  // The start side is still different after the end was captured: FadeStart goes from 1 to the
  // same 0.2.
  EXPECT_TRUE(TweenReanchor::capture(file, "/Canvas/Title", true).changed);
  EXPECT_EQ(records(file, 0, "hideTweens")[1]["FadeStart"], 0.2);
}

TEST(TweenCapture, AMissingElementOrRecordIsALoadErrorNamingItAndTheFileStays) {
  support::ScratchDir dir;
  const fs::path file = dir / "scene.json";
  fs::copy_file(kCaptureFixture, file);
  const struct {
    const char* element;
    const char* message;
  } cases[] = {
      {"/Canvas/Nobody", "no node at \"/Canvas/Nobody\""},
      {"/Canvas", "/Canvas: no MagicUIElement"},
      {"/Canvas/Plain", "/Canvas/Plain: MagicUIElement.showTweens[3]: no such record"},
  };
  // All cases share one file. That works because a refused capture leaves it alone, which the byte
  // comparison after the loop confirms for all of them together.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    try {
      TweenReanchor::capture(file, c.element, true);
      ADD_FAILURE() << "no error";
    } catch (const engine::LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("scene.json"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(support::readBytes(file), support::readBytes(kCaptureFixture));
  EXPECT_FALSE(fs::exists(dir / "scene.json.bak"));
}

TEST(TweenCapture, TheCommandNamesWhatItCapturedAndRefusesAThirdValueOtherThanStartOrEnd) {
  support::ScratchDir dir;
  const fs::path file = dir / "scene.json";
  fs::copy_file(kCaptureFixture, file);
  const auto [code, output] = support::runProgram("--capture-tween '" + file.string() + "' /Canvas/Title end");
  EXPECT_EQ(code, 0) << output;
  EXPECT_NE(output.find("/Canvas/Title: MagicUIElement.hideTweens[1]: end values captured"), std::string::npos) << output;
  // The file and element are valid here, so the exit code 2 comes from the word "middle" alone.
  const auto [badCode, badOutput] = support::runProgram("--capture-tween '" + file.string() + "' /Canvas/Title middle");
  EXPECT_EQ(badCode, 2);
  EXPECT_NE(badOutput.find("start or end"), std::string::npos) << badOutput;
}
