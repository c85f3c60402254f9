/*
 * Records runs of the game and plays them back, to check that a replay repeats its run and that a
 * difference is caught. The ReplayProgram cases share one recording made by the built program:
 * they edit its text, replay the copy in a child process and judge the exit code and output. The
 * typing test works in this process, as it has to deliver the text events itself. A file edited
 * below its header or in it needs a new closing checksum, or it is refused as corrupt; a file
 * without a closing line has none to match.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/DataFingerprint.h"
#include "app/Fnv1a.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "app/ReplayFile.h"
#include "app/ReplayPlayer.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextInput.h"
#include "game/GameManager.h"
#include "ui/MenuManager.h"
#include "support/EditedGameData.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

// One bot match recorded once for the whole suite; each case plays back a copy, edited or not.
class ReplayProgram : public ::testing::Test {
 protected:
  static constexpr int kSeconds = 30;

  // Runs once before the first case, as the two program runs are slow. Both use the same data
  // folder, and the order matters: the second must find what the first saved.
  static void SetUpTestSuite() {
    dir_ = new support::ScratchDir;
    // A first run leaves progress in the store, so the recorded one starts from saved state.
    const auto first = support::runProgram("--headless --autoplay --seed 3 --seconds 40 --data-dir '" +
                                           dir_->path().string() + "'");
    ASSERT_EQ(first.first, 0) << first.second;
    const auto [code, output] = support::runProgram("--headless --autoplay --seed 7 --seconds " + std::to_string(kSeconds) +
                                                    " --data-dir '" + dir_->path().string() + "' --record '" +
                                                    (*dir_ / "match.replay").string() + "'");
    ASSERT_EQ(code, 0) << output;
    recorded_ = support::readBytes(*dir_ / "match.replay");
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }

  // Plays `bytes` back; `dataRoot` overrides the data folder.
  support::ProgramResult replay(const std::string& bytes, const std::string& dataRoot = "") {
    // Each call overwrites the same file, so a test can replay many variants one after another.
    const fs::path file = scratch_ / "edited.replay";
    support::writeBytes(file, bytes);
    // Put in front of the command, the assignment sets the variable for that one run only.
    const std::string env = dataRoot.empty() ? "" : "TUGSHOT_DATA='" + dataRoot + "' ";
    return support::runCommand(env + "'" + TUGSHOT_BINARY + "' --replay '" + file.string() + "'");
  }

  static app::ReplayFile parsed() { return app::ReplayFile::parse(recorded_, "match.replay"); }

  // The recording with its header line `key ...` replaced and its closing checksum made good again.
  static std::string withHeader(const std::string& key, const std::string& value) {
    // The closing line is cut off first, since its checksum covers everything before it and has to
    // be worked out again after the edit.
    std::string body = recorded_.substr(0, recorded_.rfind("end "));
    // Looking for the key after a line break finds it only at the start of a line, and the + 1
    // steps over that break. The key must be in the header: if it were not found, the sum would
    // wrap to 0 and the first line would be replaced.
    const std::size_t at = body.find("\n" + key + " ") + 1;
    body.replace(at, body.find('\n', at) - at, key + " " + value);
    return resealed(body);
  }
  // Closes an edited body with a checksum that fits it. The frame count is still the untouched
  // recording's, so an edit may change or drop events but not the number of frames.
  static std::string resealed(const std::string& body) {
    app::Fnv1a sum;
    sum.add(body);
    return body + app::ReplayFile::endLine(parsed().frameCount, sum.value());
  }

  // A pointer, so that the folder is removed in TearDownTestSuite and not at the end of the whole
  // test program.
  static support::ScratchDir* dir_;
  static std::string recorded_;
  // A new folder for each test, as the fixture is built anew for each; the shared recording is
  // never written to.
  support::ScratchDir scratch_;
};

support::ScratchDir* ReplayProgram::dir_ = nullptr;
std::string ReplayProgram::recorded_;

TEST_F(ReplayProgram, ABotMatchReplaysWithEveryCheckpointEqual) {
  const app::ReplayFile file = parsed();
  EXPECT_EQ(file.seed, 7u);
  EXPECT_EQ(file.frameCount, kSeconds * 60u);
  // One a second of game time, which the screens between matches may slow.
  ASSERT_GE(file.checkpoints.size(), static_cast<std::size_t>(kSeconds) / 2);
  ASSERT_LE(file.checkpoints.size(), static_cast<std::size_t>(kSeconds));
  EXPECT_FALSE(file.frames.empty());
  EXPECT_FALSE(file.store.empty());

  const auto [code, output] = replay(recorded_);
  EXPECT_EQ(code, 0) << output;
  // The count in the message must equal the file's, so a replay that skipped checkpoints would not
  // pass.
  EXPECT_NE(output.find("replay matches (" + std::to_string(file.checkpoints.size()) + " checkpoints)"),
            std::string::npos)
      << output;
}

TEST_F(ReplayProgram, ADroppedReleaseIsADesyncAtTheSecondOfTheMissingShot) {
  // The first release after ten seconds: without it that shot is never fired.
  const std::size_t line = recorded_.find("\n", recorded_.find("\nh 10 ")) + 1;
  // The search starts on the line after the 10 s checkpoint and finds the first release event,
  // which may be several frame lines further on.
  const std::size_t release = recorded_.find(" u:", line);
  ASSERT_NE(release, std::string::npos);
  // Goes back to the start of the line holding the release, where the frame number stands before
  // the first space.
  const std::size_t lineStart = recorded_.rfind('\n', release) + 1;
  const std::uint64_t frame = std::stoull(recorded_.substr(lineStart, recorded_.find(' ', lineStart) - lineStart));
  std::string body = recorded_.substr(0, recorded_.rfind("end "));
  // Removes the event with its leading space, up to the next space or line end, so the rest of the
  // line stays well formed.
  body.erase(release, body.find_first_of(" \n", release + 1) - release);

  const auto [code, output] = replay(resealed(body));
  EXPECT_NE(code, 0) << output;
  // The checkpoint after the release's frame is the first to see the balls that were not fired.
  const std::string second = std::to_string((frame + 59) / 60);
  EXPECT_NE(output.find("desync at " + second + " s: "), std::string::npos) << "frame " << frame << ": " << output;
}

TEST_F(ReplayProgram, AChangedDataValueIsADesyncWhereItFirstShows) {
  // The AI waits far longer before its first shot: the first checkpoint after the recorded first
  // shot disagrees on the AI's ammunition.
  const support::EditedGameData data([](nlohmann::json& scene) {
    // Walks the whole scene, as the field may sit at any depth. It is a std::function because the
    // lambda has to call itself by name.
    std::function<void(nlohmann::json&)> visit = [&](nlohmann::json& j) {
      if (j.is_object() && j.contains("timeBeforeIAFirstShoot")) j["timeBeforeIAFirstShoot"] = 20.0;
      if (j.is_object() || j.is_array())
        for (auto& child : j) visit(child);
    };
    visit(scene);
  });
  const std::string hash = app::DataFingerprint::of(data.root());

  // Refused as it stands: the data files are not the recording's.
  const auto refused = replay(recorded_, data.root().string());
  EXPECT_NE(refused.first, 0);
  EXPECT_NE(refused.second.find("recorded with other data files"), std::string::npos) << refused.second;
  EXPECT_NE(refused.second.find(hash), std::string::npos) << refused.second;

  // With the fingerprint made to match, the checkpoints still catch the change.
  auto aiAmmunition = [](const app::ReplayCheckpoint& c) {
    for (const auto& [name, value] : c.fields)
      if (name == "AI ammunition") return value;
    return std::string();
  };
  const auto checkpoints = parsed().checkpoints;
  std::optional<app::ReplayCheckpoint> shot;
  // The first checkpoint whose ammunition differs from the opening one is the first to show a
  // shot. Later ones are passed over because shot is already set.
  for (const auto& c : checkpoints)
    if (!shot && aiAmmunition(c) != aiAmmunition(checkpoints.front())) shot = c;
  ASSERT_TRUE(shot) << "the AI never fired in the recorded match";
  const auto [code, output] = replay(withHeader("data", hash), data.root().string());
  EXPECT_NE(code, 0) << output;
  // The recorded value stands before "vs". Only that side is checked, as the replayed value
  // depends on the edited data.
  EXPECT_NE(output.find("desync at " + std::to_string(shot->second) + " s: AI ammunition " + aiAmmunition(*shot) + " vs "),
            std::string::npos)
      << output;
}

TEST_F(ReplayProgram, AnotherVersionOrABrokenFileIsRefusedClearly) {
  const std::string body = recorded_.substr(0, recorded_.rfind("end "));
  std::string flipped = recorded_;
  // Picks a digit other than the one there, so the byte changes whatever it was.
  flipped[recorded_.size() / 2] = flipped[recorded_.size() / 2] == '1' ? '2' : '1';
  std::string badLine = body;
  // Adds an event with no colon to a frame line after the 5 s checkpoint. Resealed, the file
  // passes its checksum, so only the reading of the line can refuse it.
  badLine.insert(body.find(" d:", body.find("\nh 5 ")), " q");
  // The order of the checks shows in these rows. The one with another format keeps its old, now
  // wrong, checksum, yet must be refused for its format. A broken whole line is refused even when
  // the file is also cut, as only a cut last line is forgiven.
  const struct {
    const char* name;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"another version", withHeader("version", "0.0.1"), "recorded by tugshot 0.0.1, this is "},
      {"another format", "tugshot-replay 1" + recorded_.substr(recorded_.find('\n')),
       "a replay of format 1; this tugshot reads format 2 only"},
      {"cut inside its header", recorded_.substr(0, recorded_.find("\nbegin") + 3), "truncated inside its header"},
      {"cut before its body", recorded_.substr(0, recorded_.find("\nbegin") + 1), "truncated inside its header"},
      {"cut inside its first line", recorded_.substr(0, 9), "truncated inside its header"},
      {"one byte changed", flipped, "corrupt: its checksum does not match"},
      {"a broken line, resealed", resealed(badLine), "an event that is not 'code:fields' (the file is corrupt)"},
      {"a broken line, then cut", badLine.substr(0, badLine.find('\n', badLine.find(" q")) + 1),
       "an event that is not 'code:fields' (the file is corrupt)"},
      {"empty", "", "not a tugshot replay"},
      {"another file", "\x89PNG\r\n\x1a\n", "not a tugshot replay"},
  };
  // Each refusal must end with code 1, give its own reason, and not also claim a match.
  for (const auto& c : cases) {
    const auto [code, output] = replay(c.bytes);
    EXPECT_EQ(code, 1) << c.name << ": " << output;
    EXPECT_NE(output.find(c.message), std::string::npos) << c.name << ": " << output;
    EXPECT_EQ(output.find("replay matches"), std::string::npos) << c.name;
  }
}

TEST_F(ReplayProgram, ACrashedRunsFileReplaysUpToItsLastWholeCheckpoint) {
  // A run killed mid-write leaves no closing line and, often, a cut last line.
  const std::string body = recorded_.substr(0, recorded_.rfind("end "));
  // The + 1 steps over the line break, so this is the first character of the 20 s checkpoint line
  // and cutting here leaves the checkpoint out.
  const std::size_t at20 = body.find("\nh 20 ") + 1;
  const struct {
    const char* name;
    std::string bytes;
    // Keeping 12 characters of the 20 s line leaves it unfinished, so the last whole one is 19.
    // Kept up to its line break it counts, and a piece of the frame line after it changes nothing.
    int second;  // the last checkpoint the file holds whole
  } cases[] = {
      {"cut inside the checkpoint of 20 s", body.substr(0, at20 + 12), 19},
      {"cut just after it", body.substr(0, body.find('\n', at20) + 1), 20},
      {"cut inside the next frame line", body.substr(0, body.find(' ', body.find('\n', at20) + 1) + 2), 20},
      {"only the closing line missing", body, parsed().checkpoints.back().second},
  };
  for (const auto& c : cases) {
    const app::ReplayFile file = app::ReplayFile::parse(c.bytes, c.name);
    // A file without its closing line still parses, but is marked as not complete, and the
    // replay's message says where it stops.
    EXPECT_FALSE(file.complete) << c.name;
    ASSERT_FALSE(file.checkpoints.empty()) << c.name;
    EXPECT_EQ(file.checkpoints.back().second, c.second) << c.name;
    const auto [code, output] = replay(c.bytes);
    EXPECT_EQ(code, 0) << c.name << ": " << output;
    EXPECT_NE(output.find("replay matches up to " + std::to_string(c.second) + " s (" +
                          std::to_string(file.checkpoints.size()) + " checkpoints); the recording stops at frame " +
                          std::to_string(file.frameCount) + " without its closing line"),
              std::string::npos)
        << c.name << ": " << output;
  }

  // What a cut file holds is still checked: a dropped release before the cut is a desync.
  std::string dropped = body.substr(0, at20);
  const std::size_t release = dropped.find(" u:", dropped.find("\nh 10 "));
  ASSERT_NE(release, std::string::npos);
  // No resealing here: the closing line is gone, and the checksum with it.
  dropped.erase(release, dropped.find_first_of(" \n", release + 1) - release);
  const auto [code, output] = replay(dropped);
  EXPECT_NE(code, 0) << output;
  EXPECT_NE(output.find("desync at "), std::string::npos) << output;
}

TEST(ReplayStart, ARunStartedOnTheGameSceneReplaysFromThere) {
  // The bot's first tap starts a match at once; a replay that began on the loading screen would
  // see it before the game is there.
  support::ScratchDir dir;
  const std::string file = (dir / "game.replay").string();
  // The scene and the debug switch are given only when recording. The replay command below gets
  // neither, so both must come from the file's header.
  const auto recorded = support::runProgram("--headless --autoplay --scene game --debug --seed 12 --seconds 8 --data-dir '" +
                                            dir.path().string() + "' --record '" + file + "'");
  ASSERT_EQ(recorded.first, 0) << recorded.second;
  const app::ReplayFile replay = app::ReplayFile::load(file);
  EXPECT_EQ(replay.scene, "game");
  EXPECT_TRUE(replay.debugKeys);
  const auto [code, output] = support::runCommand("'" + std::string(TUGSHOT_BINARY) + "' --replay '" + file + "'");
  EXPECT_EQ(code, 0) << output;
  EXPECT_NE(output.find("replay matches (" + std::to_string(replay.checkpoints.size()) + " checkpoints)"),
            std::string::npos)
      << output;
}

// Parses arguments for the tests that run a session in this process. A refused line is reported as
// a failure, but the call still returns.
app::Options options(const std::vector<std::string>& args) {
  const app::ParsedOptions p = app::parseOptions(args);
  EXPECT_FALSE(p.exit) << p.message;
  return p.options;
}

// Plays `file` back in this process; the desync, or none. `check` sees the game at the end.
std::optional<std::string> replayHere(const std::string& file, const std::function<void()>& check = {}) {
  app::GameSession session(options({"--replay", file}));
  app::ReplayPlayer player(session.scene(), *session.replay(), session.replayingSdk());
  player.run();
  // Runs only when nothing differed, and before the session goes out of scope, so the check can
  // still look at the live game.
  if (!player.desync() && check) check();
  // Having no desync is not enough: every checkpoint must have been compared, or a replay that
  // ended early would pass.
  EXPECT_TRUE(player.desync() || player.checkpointsMatched() == static_cast<int>(session.replay()->checkpoints.size()));
  return player.desync();
}

TEST(ReplayTyping, ANameTypedIntoTheFieldReplaysAndLosingItIsADesync) {
  support::ScratchDir dir;
  const std::string file = (dir / "typed.replay").string();
  using Kind = engine::TextInput::Event::Kind;
  {
    // The adaptive opponent's cohort shows the player's name field on the main screen.
    app::GameSession run(options({"--headless", "--scene", "game", "--cohort", "03", "--seed", "11", "--data-dir",
                                  dir.path().string(), "--record", file}));
    auto frames = [&run](int n) {
      for (int i = 0; i < n; ++i) run.runFrame(1.0f / 60);
    };
    frames(90);
    engine::InputField& field = *GameManager::instance->menuScript->playerNameInputField;
    engine::Vec2 centre{0, 0};
    // A quarter of each of the four corners adds up to the middle of the field.
    for (engine::Vec2 corner : field.node().getComponent<engine::RectTransform>()->canvasCorners()) centre += corner / 4.0f;
    run.stage().input().pointerDown(centre);  // the headless screen is the canvas's size
    // Press and release get a frame each, so the field sees them as two steps of a tap.
    frames(1);
    run.stage().input().pointerUp(centre);
    frames(1);
    ASSERT_TRUE(field.focused());
    engine::TextInput& text = engine::TextInput::shared();
    // Six are enough to empty the name shown at the start, as the final name must hold nothing but
    // the typed text.
    for (int i = 0; i < 6; ++i) text.deliver({Kind::Backspace, {}, 0, 0});
    frames(20);
    text.deliver({Kind::Text, "Zo", 0, 0});
    text.deliver({Kind::Editing, "e", 1, 0});  // composing in the IME, then committed
    frames(3);
    text.deliver({Kind::Text, "\xC3\xAB \xE6\x9D\x8E,%", 0, 0});  // "ë 李,%": spaces and separators travel too
    frames(2);
    // Takes away only the last character, the percent sign, so the name ends in the comma.
    text.deliver({Kind::Backspace, {}, 0, 0});
    // About two and a half seconds of frames, so that checkpoints holding the finished name follow
    // the typing.
    frames(150);
    ASSERT_EQ(GameManager::instance->playerName, "Zo\xC3\xAB \xE6\x9D\x8E,");
  }
  // Read after the block has ended the recording session.
  const std::string recorded = support::readBytes(file);
  EXPECT_NE(recorded.find(" e:e,1,0"), std::string::npos) << recorded.substr(0, 2000);

  EXPECT_EQ(replayHere(file, [] { EXPECT_EQ(GameManager::instance->playerName, "Zo\xC3\xAB \xE6\x9D\x8E,"); }),
            std::nullopt);

  // Without the typed text the name differs from the next checkpoint on.
  std::string body = recorded.substr(0, recorded.rfind("end "));
  const std::size_t typed = body.find(" x:Zo");
  ASSERT_NE(typed, std::string::npos);
  // Five characters are the whole event, leading space included. The composing event and the later
  // text stay, so the replay types a name without its first two letters.
  body.erase(typed, 5);
  app::Fnv1a sum;
  sum.add(body);
  // The frame count comes from the untouched recording, as only an event was removed.
  support::writeBytes(file, body + app::ReplayFile::endLine(app::ReplayFile::parse(recorded, "x").frameCount, sum.value()));
  const auto desync = replayHere(file);
  ASSERT_TRUE(desync);
  EXPECT_NE(desync->find(": player name \"Zo\xC3\xAB \xE6\x9D\x8E,\" vs \"\xC3\xAB \xE6\x9D\x8E,\""), std::string::npos)
      << *desync;
}

// Writes a header, closes it as a recording of no frames, and reads it back. The values are chosen
// to break a careless text format.
TEST(ReplayFile, HeaderValuesComeBackByteForByte) {
  app::ReplayFile file;
  file.version = "0.1.0";
  file.dataHash = "00ff";
  file.seed = 4294967295u;
  file.cohort = "";
  file.frameTime = 1.0f / 60.0f;
  file.addCoins = 500;
  file.scene = "game";
  file.debugKeys = true;
  // The explicit lengths matter. The name is 21 characters, so 22 takes in the literal's closing
  // zero byte too, and without the 2 the last value would end before its first byte. The level is
  // a number, so types have to survive as well.
  file.store = {{"name", std::string("Ana Maria, 100%=ok:\n\t", 22)}, {"level", -3}, {"z", std::string("\0\xff", 2)}};
  const std::string header = file.headerText();
  app::Fnv1a sum;
  sum.add(header);
  const app::ReplayFile back = app::ReplayFile::parse(header + app::ReplayFile::endLine(0, sum.value()), "x");
  EXPECT_EQ(back.seed, file.seed);
  EXPECT_EQ(back.frameTime, file.frameTime);
  EXPECT_EQ(back.addCoins, file.addCoins);
  EXPECT_EQ(back.cohort, "");
  EXPECT_EQ(back.scene, "game");
  EXPECT_TRUE(back.debugKeys);
  ASSERT_EQ(back.store.size(), file.store.size());
  for (std::size_t i = 0; i < file.store.size(); ++i) {
    EXPECT_EQ(back.store[i].key, file.store[i].key);
    EXPECT_EQ(back.store[i].value, file.store[i].value) << file.store[i].key;
  }
}

}  // namespace
