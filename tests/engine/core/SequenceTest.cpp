/*
 * Runs coroutines as sequences owned by a component and checks in which frame their steps happen
 * and what ends them. Starting a sequence runs its first step inside the call; after that the
 * scene's frames resume it, once its wait is over, later in the frame than the components' update.
 * Steps are noted in a journal with the frame number, and a witness object inside a coroutine
 * tells when its frame is destroyed. Further tests cover nesting, exceptions, and owners that are
 * stopped, deactivated or destroyed, from outside or by their own sequence.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "engine/core/SequenceScheduler.h"

namespace {

using engine::Sequence;
using Lines = std::vector<std::string>;

// At this length 0.5 s is 30 frames, the figure behind the frame numbers expected of the waits.
constexpr float kFrame = 1.0f / 60;

// Notes "what@frame" lines, so a test can tell in which frame each step ran.
struct Journal {
  engine::Scene& scene;
  Lines lines;
  void note(const std::string& what) {
    // The number is read when the line is noted. It is 0 before the first runFrame, and that frame
    // counts as 1.
    lines.push_back(what + "@" + std::to_string(scene.time().frameCount()));
  }
};

// Sets a flag when the coroutine frame holding it is destroyed.
struct Witness {
  bool* gone;
  // Runs when the coroutine body ends as well as when a suspended frame is destroyed from outside.
  // In a sequence that loops without end, the second is the way the flag gets set.
  ~Witness() { *gone = true; }
};

// A component whose hooks can run a test's code.
struct Host : engine::Component {
  // Each may stay empty, and a test may set one between frames to change what the host does from
  // then on.
  std::function<void(Host&)> onUpdate, onLateUpdate, onDestroyHook;
  void update() override {
    if (onUpdate) onUpdate(*this);
  }
  void lateUpdate() override {
    if (onLateUpdate) onLateUpdate(*this);
  }
  void onDestroy() override {
    if (onDestroyHook) onDestroyHook(*this);
  }
};

// The name is taken by value, so the coroutine frame holds its own copy; a reference to the
// caller's temporary string would dangle after the first suspension. With "a" and 2 steps it notes
// "a0", "a1" and "a end" in three successive frames.
Sequence stepEveryFrame(Journal* j, std::string name, int steps) {
  for (int i = 0; i < steps; ++i) {
    j->note(name + std::to_string(i));
    co_await engine::nextFrame();
  }
  j->note(name + " end");
}

Sequence awaitThen(Journal* j, Sequence::Pause pause) {
  co_await pause;
  j->note("resumed");
}

Sequence forever(bool* gone) {
  Witness w{gone};
  for (;;) co_await engine::nextFrame();
}

struct SequenceTest : ::testing::Test {
  engine::Scene scene;
  Journal journal{scene, {}};
  // Members are initialised in the order they are declared, so the scene is ready when the host is
  // made. The pointer dangles once a test destroys the host's node.
  Host* host = scene.createNode("host")->addComponent<Host>();

  void runFrames(int n) {
    for (int i = 0; i < n; ++i) scene.runFrame(kFrame);
  }
  // The frame at which "resumed" was noted, or 0 when it never was within `frames` frames.
  int resumedAt(int frames) {
    // Stops at the first line noted, so the journal must be empty on entry. The result is the
    // scene's own frame number, not the number of frames run here.
    for (int i = 0; i < frames && journal.lines.empty(); ++i) scene.runFrame(kFrame);
    if (journal.lines.empty()) return 0;
    const std::string& line = journal.lines.front();
    return std::stoi(line.substr(line.find('@') + 1));
  }
};

TEST_F(SequenceTest, FirstStepRunsInsideTheStartersCallThenOneStepPerFrame) {
  size_t linesWhenStartReturned = 0;
  host->onUpdate = [&](Host& h) {
    if (scene.time().frameCount() != 2) return;
    EXPECT_TRUE(h.startSequence(stepEveryFrame(&journal, "a", 2)));
    // Taken right after the call returns: one line already present shows that the first step ran
    // inside the call and not in a later pass.
    linesWhenStartReturned = journal.lines.size();
  };
  runFrames(5);
  EXPECT_EQ(linesWhenStartReturned, 1u);
  EXPECT_EQ(journal.lines, (Lines{"a0@2", "a1@3", "a end@4"}));
  EXPECT_EQ(scene.sequences().count(), 0u);
}

// Every wait begins in the frame it is awaited in; only later frames count.
struct WaitCase {
  const char* name;
  float timeScale;
  std::function<Sequence::Pause()> pause;
  int resumedAt;  // 0: never within 1000 frames
};

TEST_F(SequenceTest, WaitsCountScaledOrRealTime) {
  // At 1/60 s a frame, 0.5 s takes 30 frames. A time scale of 0.1 stretches that to 300 and a
  // scale of 0 means it never ends, while real time ignores the scale. Waits that are zero,
  // negative or shorter than a frame still end in frame 1, not at once.
  const WaitCase cases[] = {
      {"scaled at 1", 1.0f, [] { return engine::wait(0.5f); }, 30},
      {"scaled at 0.1", 0.1f, [] { return engine::wait(0.5f); }, 300},
      {"scaled at 0", 0.0f, [] { return engine::wait(0.5f); }, 0},
      {"real at 1", 1.0f, [] { return engine::waitRealtime(0.5f); }, 30},
      {"real at 0.1", 0.1f, [] { return engine::waitRealtime(0.5f); }, 30},
      {"real at 0", 0.0f, [] { return engine::waitRealtime(0.5f); }, 30},
      {"zero wait", 1.0f, [] { return engine::wait(0); }, 1},
      {"zero wait at 0", 0.0f, [] { return engine::wait(0); }, 1},
      {"negative wait", 1.0f, [] { return engine::wait(-2); }, 1},
      {"zero real wait", 0.0f, [] { return engine::waitRealtime(0); }, 1},
      {"shorter than a frame", 1.0f, [] { return engine::wait(0.001f); }, 1},
      {"endless", 1.0f, [] { return engine::wait(std::numeric_limits<float>::infinity()); }, 0},
      {"next frame", 0.0f, [] { return engine::nextFrame(); }, 1},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh scene for each case, so frame numbers begin again and no time scale carries over.
    engine::Scene s;
    Journal j{s, {}};
    s.time().setTimeScale(c.timeScale);
    Host* h = s.createNode("h")->addComponent<Host>();
    ASSERT_TRUE(h->startSequence(awaitThen(&j, c.pause())));
    int at = 0;
    for (int i = 0; i < 1000 && j.lines.empty(); ++i) s.runFrame(kFrame);
    if (!j.lines.empty()) at = std::stoi(j.lines[0].substr(j.lines[0].find('@') + 1));
    EXPECT_EQ(at, c.resumedAt);
  }
}

TEST_F(SequenceTest, ScaledWaitFollowsTimeScaleChangesMidWay) {
  ASSERT_TRUE(host->startSequence(awaitThen(&journal, engine::wait(1.0f))));
  runFrames(30);  // 0.5 s
  scene.time().setTimeScale(0);
  runFrames(100);
  EXPECT_TRUE(journal.lines.empty());
  scene.time().setTimeScale(0.5f);
  // The first 30 frames used up 0.5 s and the 100 frozen ones nothing. The other 0.5 s at half
  // speed takes 60 frames, so the wait ends in frame 190.
  EXPECT_EQ(resumedAt(1000), 130 + 60);
}

TEST_F(SequenceTest, AWaitNeverEndsInTheFrameThatStartedIt) {
  // Awaited in frame 3's update or lateUpdate, a wait of one frame ends in frame 4.
  host->onUpdate = [&](Host& h) {
    if (scene.time().frameCount() == 3) (void)h.startSequence(stepEveryFrame(&journal, "u", 1));
  };
  host->onLateUpdate = [&](Host& h) {
    if (scene.time().frameCount() == 3) (void)h.startSequence(stepEveryFrame(&journal, "l", 1));
  };
  runFrames(5);
  EXPECT_EQ(journal.lines, (Lines{"u0@3", "l0@3", "u end@4", "l end@4"}));
}

Sequence startsAnother(Journal* j, Host* host) {
  co_await engine::nextFrame();
  j->note("outer");
  (void)host->startSequence(stepEveryFrame(j, "inner", 1));
  j->note("outer after start");
  co_await engine::nextFrame();
  j->note("outer end");
}

TEST_F(SequenceTest, SequenceStartedDuringTheResumePassRunsItsFirstStepOnlyThere) {
  // The outer sequence starts another one while the scene is resuming sequences. The inner one's
  // first step runs inside that call, and the same pass must not resume it a second time, hence
  // "inner end" in frame 2.
  ASSERT_TRUE(host->startSequence(startsAnother(&journal, host)));
  runFrames(3);
  EXPECT_EQ(journal.lines,
            (Lines{"outer@1", "inner0@1", "outer after start@1", "outer end@2", "inner end@2"}));
}

TEST_F(SequenceTest, WaitUntilTestsItsConditionOncePerFrameFromTheNextFrame) {
  int tests = 0;
  bool flag = true;  // already true when awaited: still resumes only in the next frame
  auto cond = [&] {
    ++tests;
    return flag;
  };
  ASSERT_TRUE(host->startSequence(awaitThen(&journal, engine::waitUntil(cond))));
  EXPECT_EQ(tests, 0);
  EXPECT_EQ(resumedAt(10), 1);
  EXPECT_EQ(tests, 1);

  journal.lines.clear();
  tests = 0;
  flag = false;
  // Started after frame 1, so the condition is tested in frames 2 to 11: ten times, the last of
  // them true.
  ASSERT_TRUE(host->startSequence(awaitThen(&journal, engine::waitUntil(cond))));
  host->onUpdate = [&](Host&) {
    if (scene.time().frameCount() == 11) flag = true;  // set in update, seen in the same frame
  };
  EXPECT_EQ(resumedAt(100), 11);
  EXPECT_EQ(tests, 10);
  // Once the wait has ended, further frames must not call the condition again.
  runFrames(5);
  EXPECT_EQ(tests, 10);
}

TEST(SequenceArguments, BadWaitsAreRejectedWithAClearError) {
  // The error comes from making the pause, before a coroutine awaits it, so it reaches the code
  // that passed the bad value.
  EXPECT_THROW((void)engine::wait(std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
  EXPECT_THROW((void)engine::waitRealtime(std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
  EXPECT_THROW((void)engine::waitUntil({}), std::invalid_argument);
}

Sequence child(Journal* j) {
  j->note("child start");
  co_await engine::nextFrame();
  j->note("child end");
}

Sequence parent(Journal* j) {
  j->note("parent start");
  co_await child(j);
  j->note("parent after child");
  Sequence done = child(j);  // an awaited sequence that has already ended continues at once
  // Making the sequence above did not run its body. This await starts it and waits for its end;
  // the next one finds it ended and passes straight through.
  co_await done;
  co_await done;
  j->note("parent end");
}

TEST_F(SequenceTest, NestedSequenceRunsAtOnceAndItsCallerGoesOnWhenItEnds) {
  ASSERT_TRUE(host->startSequence(parent(&journal)));
  EXPECT_EQ(journal.lines, (Lines{"parent start@0", "child start@0"}));
  // Frame 1 ends the first child, resumes the parent and starts the second child, all in one pass.
  // Frame 2 ends the second child and with it the parent.
  runFrames(3);
  EXPECT_EQ(journal.lines, (Lines{"parent start@0", "child start@0", "child end@1",
                                  "parent after child@1", "child start@1", "child end@2",
                                  "parent end@2"}));
}

Sequence instant(int* count) {
  ++*count;
  co_return;
}

Sequence manyInstantChildren(int* count, int n) {
  for (int i = 0; i < n; ++i) co_await instant(count);
}

// Each level waits one frame more after the level below has ended, so they end one frame apart
// from the innermost outwards. Depth 500 makes 501 levels and needs 501 frames.
Sequence nested(int* count, int depth) {
  ++*count;
  if (depth > 0) co_await nested(count, depth - 1);
  co_await engine::nextFrame();
}

TEST_F(SequenceTest, LongChainsOfNestedSequencesKeepTheStackFlat) {
  int count = 0;
  // No child suspends, so the whole loop runs inside this call. If each finished child resumed its
  // caller through one more nested call, a chain this long could exhaust the stack.
  ASSERT_TRUE(host->startSequence(manyInstantChildren(&count, 200000)));
  EXPECT_EQ(count, 200000);

  count = 0;
  ASSERT_TRUE(host->startSequence(nested(&count, 500)));
  EXPECT_EQ(count, 501);
  runFrames(502);
  EXPECT_EQ(scene.sequences().count(), 0u);
}

Sequence throwsAfter(int frames) {
  // With 0 frames nothing suspends, so the exception is thrown in the first step, inside the call
  // that starts the sequence.
  for (int i = 0; i < frames; ++i) co_await engine::nextFrame();
  throw std::runtime_error("boom");
}

Sequence catchesChild(Journal* j) {
  try {
    co_await throwsAfter(1);
  } catch (const std::runtime_error& e) {
    j->note(std::string("caught ") + e.what());
  }
}

TEST_F(SequenceTest, ExceptionsReachTheAwaitingCallerOrWhoeverResumedTheSequence) {
  ASSERT_TRUE(host->startSequence(catchesChild(&journal)));
  runFrames(1);
  EXPECT_EQ(journal.lines, (Lines{"caught boom@1"}));

  // No sequence awaits this one, so its exception goes to whoever ran the step: startSequence
  // here, runFrame for the next one. A sequence that failed must also leave the scheduler's count.
  EXPECT_THROW((void)host->startSequence(throwsAfter(0)), std::runtime_error);
  ASSERT_TRUE(host->startSequence(throwsAfter(1)));
  EXPECT_THROW(scene.runFrame(kFrame), std::runtime_error);
  EXPECT_EQ(scene.sequences().count(), 0u);
}

// Each way of stopping the owner's sequences destroys their frames at once (or, for the
// deferred destroy, at the end of the frame) and nothing resumes afterwards.
struct StopCase {
  const char* name;
  std::function<void(engine::Scene&, Host&)> stop;
  // True when the stop takes effect at the end of the next frame and not inside the call.
  bool endOfFrame;
};

TEST(SequenceStop, StoppingDestroysTheFramesAndNothingResumes) {
  const StopCase cases[] = {
      {"stopAllSequences", [](engine::Scene&, Host& h) { h.stopAllSequences(); }, false},
      {"deactivate node", [](engine::Scene&, Host& h) { h.node().setActive(false); }, false},
      {"deactivate parent", [](engine::Scene&, Host& h) { h.node().parent()->setActive(false); }, false},
      {"destroyImmediate node", [](engine::Scene& s, Host& h) { s.destroyImmediate(h.node()); }, false},
      {"destroyImmediate parent", [](engine::Scene& s, Host& h) { s.destroyImmediate(*h.node().parent()); }, false},
      {"destroyImmediate component", [](engine::Scene& s, Host& h) { s.destroyImmediate(h); }, false},
      {"destroy node", [](engine::Scene& s, Host& h) { s.destroy(h.node()); }, true},
      {"destroy component", [](engine::Scene& s, Host& h) { s.destroy(h); }, true},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Scene scene;
    Journal j{scene, {}};
    engine::Node* parentNode = scene.createNode("parent");
    Host* h = scene.createNode("h", parentNode)->addComponent<Host>();
    // Belongs to another owner, so no case may touch its sequence. That sequence is the one still
    // counted after the stop.
    Host* bystander = scene.createNode("bystander")->addComponent<Host>();
    bool gone = false, bystanderGone = false;
    ASSERT_TRUE(h->startSequence(forever(&gone)));
    ASSERT_TRUE(h->startSequence(stepEveryFrame(&j, "h", 1000)));
    ASSERT_TRUE(bystander->startSequence(forever(&bystanderGone)));
    scene.runFrame(kFrame);
    j.lines.clear();

    // Some cases delete the host, so the plain pointer is not used after the stop; the Ref tells
    // whether the host is still there.
    engine::Ref<Host> ref(h);
    c.stop(scene, *h);
    EXPECT_EQ(gone, !c.endOfFrame);
    scene.runFrame(kFrame);
    EXPECT_TRUE(gone);
    EXPECT_FALSE(bystanderGone);
    EXPECT_EQ(scene.sequences().count(), 1u);
    if (ref) {
      // Where the host survived, switching it on again must not bring its sequences back. The
      // parent is switched on too, because one case had turned it off.
      ref->node().parent()->setActive(true);
      ref->node().setActive(true);
    }
    scene.runFrame(kFrame);
    // The deferred destroy lets the sequence take this frame's step before it goes.
    EXPECT_EQ(j.lines, c.endOfFrame ? Lines{"h2@2"} : Lines{});
  }
}

Sequence destroysOwnNode(Journal* j, Host* self, bool* gone) {
  Witness w{gone};
  co_await engine::nextFrame();
  j->note("before");
  // self dangles after this line, so the rest uses the journal alone. The coroutine is still
  // running at this point, and its frame goes when it next suspends.
  self->scene().destroyImmediate(self->node());
  j->note("after");  // runs on to its next suspension, touching nothing of the owner
  co_await engine::nextFrame();
  j->note("never");
}

Sequence stopsItsOwnSequences(Journal* j, Host* self, bool* gone) {
  Witness w{gone};
  co_await engine::nextFrame();
  // This covers the running sequence too: it carries on as far as its next await and ends there.
  self->stopAllSequences();
  j->note("after stop");
  co_await child(j);  // already stopped: the nested sequence does not start
  j->note("never");
}

Sequence destroysOwnNodeFromCondition(Host* self, bool* gone) {
  Witness w{gone};
  co_await engine::waitUntil([self] {
    // The owner goes while its sequence's condition is being tested, and the condition then
    // reports true. The stop has to win over the finished wait.
    self->scene().destroyImmediate(self->node());
    return true;
  });
  *gone = false;  // must not run
}

TEST_F(SequenceTest, ASequenceMayDestroyOrStopItsOwnOwner) {
  bool gone[3] = {false, false, false};
  // The host pointer dangles once its sequence has destroyed the node, so the check afterwards
  // goes through a Ref.
  engine::Ref<engine::Node> node(&host->node());
  ASSERT_TRUE(host->startSequence(destroysOwnNode(&journal, host, &gone[0])));
  // Suspended when the other sequence destroys the owner, this one must be destroyed along with
  // it.
  ASSERT_TRUE(host->startSequence(forever(&gone[1])));
  runFrames(3);
  EXPECT_FALSE(node);
  EXPECT_TRUE(gone[0]);
  EXPECT_TRUE(gone[1]);
  EXPECT_EQ(journal.lines, (Lines{"before@1", "after@1"}));
  EXPECT_EQ(scene.sequences().count(), 0u);

  journal.lines.clear();
  Host* other = scene.createNode("other")->addComponent<Host>();
  bool stopped[2] = {false, false};
  ASSERT_TRUE(other->startSequence(forever(&stopped[1])));
  ASSERT_TRUE(other->startSequence(stopsItsOwnSequences(&journal, other, &stopped[0])));
  // These are frames 4 to 6 of the scene, hence "after stop@4".
  runFrames(3);
  EXPECT_TRUE(stopped[0]);
  EXPECT_TRUE(stopped[1]);
  EXPECT_EQ(journal.lines, (Lines{"after stop@4"}));

  Host* third = scene.createNode("third")->addComponent<Host>();
  bool fromCondition = false;
  ASSERT_TRUE(third->startSequence(destroysOwnNodeFromCondition(third, &fromCondition)));
  runFrames(2);
  EXPECT_TRUE(fromCondition);
  EXPECT_EQ(scene.sequences().count(), 0u);
}

Sequence restarts(Journal* j, Host* self) {
  co_await engine::nextFrame();
  // Stops this very sequence along with the others. The one started next is new and must not be
  // caught by that stop; its first step runs at once, in the same frame.
  self->stopAllSequences();
  (void)self->startSequence(stepEveryFrame(j, "fresh", 1));
}

TEST_F(SequenceTest, ASequenceMayStopItsOwnersSequencesAndStartNewOnes) {
  bool gone = false;
  ASSERT_TRUE(host->startSequence(forever(&gone)));
  ASSERT_TRUE(host->startSequence(restarts(&journal, host)));
  runFrames(3);
  EXPECT_TRUE(gone);
  EXPECT_EQ(journal.lines, (Lines{"fresh0@1", "fresh end@2"}));
  EXPECT_EQ(scene.sequences().count(), 0u);
}

// An owner keeps count of its running sequences to skip the look-up when it has none: the count
// follows sequences that end by themselves, are stopped, or stop their owner's.
TEST_F(SequenceTest, SequencesThatEndedLeaveTheRunningOnesStoppable) {
  bool gone[3] = {false, false, false};
  ASSERT_TRUE(host->startSequence(stepEveryFrame(&journal, "short", 1)));
  ASSERT_TRUE(host->startSequence(forever(&gone[0])));
  ASSERT_TRUE(host->startSequence(restarts(&journal, host)));
  runFrames(2);  // "short" ended; "restarts" stopped them all and started "fresh", still running
  ASSERT_TRUE(host->startSequence(forever(&gone[1])));
  runFrames(2);  // "fresh" ended
  EXPECT_TRUE(gone[0]);
  EXPECT_FALSE(gone[1]);
  EXPECT_EQ(scene.sequences().count(), 1u);
  // One sequence is left. If the count had dropped to zero along the way, the look-up would be
  // skipped here and the sequence would keep running.
  host->node().setActive(false);
  EXPECT_TRUE(gone[1]);
  host->node().setActive(true);
  ASSERT_TRUE(host->startSequence(forever(&gone[2])));
  host->stopAllSequences();
  EXPECT_TRUE(gone[2]);
  EXPECT_EQ(scene.sequences().count(), 0u);
}

TEST_F(SequenceTest, OwnersThatCannotRunSequencesRefuseThem) {
  host->node().setActive(false);
  // A refused sequence does not run even its first step, which the empty journal confirms at the
  // end.
  EXPECT_FALSE(host->startSequence(stepEveryFrame(&journal, "inactive", 1)));
  host->node().setActive(true);
  // Tries to start a sequence while its owner is being destroyed; if that were accepted, the
  // sequence could outlast the owner.
  host->onDestroyHook = [&](Host& h) {
    EXPECT_FALSE(h.startSequence(stepEveryFrame(&journal, "destroying", 1)));
  };
  scene.destroyImmediate(host->node());
  EXPECT_TRUE(journal.lines.empty());
  EXPECT_EQ(scene.sequences().count(), 0u);
}

TEST(SequenceScene, TearingDownTheSceneDestroysEveryFrame) {
  // Kept outside the block, so the flags can be read after the scene's destructor has run.
  bool gone[2] = {false, false};
  {
    engine::Scene scene;
    auto* a = scene.createNode("a")->addComponent<Host>();
    // Placed on a child of a's node, so the teardown has to reach sequences owned deeper in the
    // tree as well.
    auto* b = scene.createNode("b", &a->node())->addComponent<Host>();
    ASSERT_TRUE(a->startSequence(forever(&gone[0])));
    ASSERT_TRUE(b->startSequence(forever(&gone[1])));
    scene.runFrame(kFrame);
  }
  EXPECT_TRUE(gone[0]);
  EXPECT_TRUE(gone[1]);
}

}  // namespace
