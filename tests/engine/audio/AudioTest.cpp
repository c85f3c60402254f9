/*
 * Checks sound at three levels: sources playing in a test world over a silent device, the samples
 * of synthesised clips, and the mixer device on SDL. On the silent device time is simulated, so
 * the number of frames stepped decides whether a sound has ended. The mixer runs on real time, so
 * its tests sleep and poll under a bound instead. They pick the SDL driver through an environment
 * variable, which has to be set before the device is opened.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudio.h"
#include "engine/core/Node.h"
#include "engine/core/SilentAudio.h"
#include "support/TestWorld.h"

namespace {

using engine::AudioClip;

// Only the length matters to the playback tests; the rest of the tone keeps its defaults.
std::shared_ptr<const AudioClip> clipOf(float seconds) {
  AudioClip::Tone tone;
  tone.seconds = seconds;
  return std::make_shared<const AudioClip>(AudioClip::synthesise(tone));
}

// The members build on one another in the order declared: the node needs the world and the source
// needs the node. The 0.1 s clip lasts 6 frames of 1/60 s, the number the tests below count
// against.
struct SilentAudioSource : ::testing::Test {
  support::TestWorld world;  // 1/60 s frames
  engine::Node* node = world.scene().createNode("Pop");
  engine::AudioSource* source = node->addComponent<engine::AudioSource>();
  SilentAudioSource() { source->setClip(clipOf(0.1f)); }
};

// If the scaled clock were used, 6 frames would count as only 0.01 s and the sound would still be
// playing at the end.
TEST_F(SilentAudioSource, PlaysForTheClipsLengthInRealTime) {
  world.time().setTimeScale(0.1f);  // sounds are not slowed with the game
  source->play();
  EXPECT_TRUE(source->isPlaying());
  world.stepFrames(5);  // 0.083 s
  EXPECT_TRUE(source->isPlaying());
  world.stepFrames(1);  // 0.1 s
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(SilentAudioSource, ALoopingSourcePlaysUntilStopped) {
  source->setLoop(true);
  source->play();
  world.stepSeconds(30);
  EXPECT_TRUE(source->isPlaying());
  source->stop();
  EXPECT_FALSE(source->isPlaying());
}

// The second play comes after 4 frames. 5 more make 9 since the first play, past the clip's 6, so
// a sound still playing proves the restart; the sixth frame then ends it.
TEST_F(SilentAudioSource, PlayRestartsFromTheBeginning) {
  source->play();
  world.stepFrames(4);
  source->play();
  world.stepFrames(5);
  EXPECT_TRUE(source->isPlaying());
  world.stepFrames(1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(world.audio().playCount(), 2);
}

// By the end the other source has run 9 frames, 0.15 s of its 0.5 s, while this one has used up
// its own 6.
TEST_F(SilentAudioSource, SourcesPlayIndependently) {
  auto* other = world.scene().createNode("Other")->addComponent<engine::AudioSource>();
  other->setClip(clipOf(0.5f));
  other->play();
  world.stepFrames(3);
  source->play();
  EXPECT_TRUE(other->isPlaying());
  world.stepFrames(6);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(other->isPlaying());
}

// Sound after unmuting comes from a new play; whether a muted sound would resume is not tested.
TEST_F(SilentAudioSource, MutingSilencesWhatPlaysAndWhatComes) {
  source->play();
  world.audio().setMuted(true);
  EXPECT_FALSE(source->isPlaying());
  source->play();
  EXPECT_FALSE(source->isPlaying());
  world.audio().setMuted(false);
  source->play();
  EXPECT_TRUE(source->isPlaying());
}

// Each cause of silence is tried alone: the node is reactivated before the source is disabled, and
// the source enabled again before its clip is taken away.
TEST_F(SilentAudioSource, AnInactiveOrCliplessSourceIsSilent) {
  source->play();
  node->setActive(false);
  EXPECT_FALSE(source->isPlaying());  // deactivation stopped it
  source->play();
  EXPECT_FALSE(source->isPlaying());
  node->setActive(true);

  source->setEnabled(false);
  source->play();
  EXPECT_FALSE(source->isPlaying());
  source->setEnabled(true);

  source->setClip(nullptr);
  source->play();
  EXPECT_FALSE(source->isPlaying());
  // Only the first play reached the device; the three refused ones are not counted.
  EXPECT_EQ(world.audio().playCount(), 1);
}

// One second at 44100 samples per second gives the frame count, and an amplitude of 0.5 gives a
// peak near half the 16-bit range, 16384. The first and last samples must be close to zero, since
// a sudden jump there is heard as a click.
TEST(AudioClip, SynthesisedToneHasItsLengthPitchAndSoftEdges) {
  AudioClip::Tone tone;
  tone.seconds = 1.0f;
  tone.startHz = tone.endHz = 440;
  tone.amplitude = 0.5f;
  const AudioClip clip = AudioClip::synthesise(tone);
  ASSERT_EQ(clip.frameCount(), 44100u);
  EXPECT_DOUBLE_EQ(clip.duration(), 1.0);

  int crossings = 0, peak = 0;
  const auto& s = clip.samples();
  for (size_t i = 1; i < s.size(); ++i) {
    // A change of sign between neighbouring samples counts as one crossing, a measure of pitch
    // that needs no frequency analysis.
    crossings += (s[i - 1] < 0) != (s[i] < 0);
    peak = std::max(peak, std::abs(static_cast<int>(s[i])));
  }
  EXPECT_NEAR(crossings, 880, 4);  // two per cycle
  EXPECT_NEAR(peak, 16384, 200);
  EXPECT_LT(std::abs(s.front()), 100);
  EXPECT_LT(std::abs(s.back()), 100);
}

// A glide rising evenly in hertz would average 400 Hz in the first half and 800 Hz in the second,
// about twice the crossings. Asking for more than twice calls for a rise that steepens, as one by
// equal ratios does.
TEST(AudioClip, GlideRisesInPitchAndNoiseFollowsItsSeed) {
  AudioClip::Tone glide;
  glide.seconds = 1.0f;
  glide.startHz = 200;
  glide.endHz = 1000;
  const AudioClip clip = AudioClip::synthesise(glide);
  const auto& s = clip.samples();
  auto crossingsIn = [&](size_t from, size_t to) {
    int n = 0;
    // Starts one past the beginning because each sample is compared with the one before it.
    for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
  };
  EXPECT_GT(crossingsIn(s.size() / 2, s.size()), 2 * crossingsIn(0, s.size() / 2));

  AudioClip::Tone noise;
  noise.wave = AudioClip::Wave::Noise;
  const auto a = AudioClip::synthesise(noise).samples();
  EXPECT_EQ(AudioClip::synthesise(noise).samples(), a);
  noise.noiseSeed = 2;
  EXPECT_NE(AudioClip::synthesise(noise).samples(), a);
}

TEST(AudioClip, AClipMadeOnFirstUseKnowsItsLengthAndIsMadeOnlyWhenASoundCardWouldReadIt) {
  AudioClip::Tone tone;
  tone.seconds = 0.25f;
  ASSERT_EQ(AudioClip::framesOf(tone), AudioClip::synthesise(tone).frameCount());
  int made = 0;
  // The maker holds references to the counter and the tone, so both must outlive its use.
  const auto clip = std::make_shared<const AudioClip>(AudioClip::framesOf(tone), tone.sampleRate, [&] {
    ++made;
    return AudioClip::synthesise(tone).samples();
  });
  EXPECT_DOUBLE_EQ(clip->duration(), 0.25);

  // A device without sound measures the length only.
  engine::SilentAudio silent;
  ASSERT_FALSE(silent.playsSamples());
  const auto voice = silent.play(*clip, 1, 0, false);
  EXPECT_TRUE(silent.isPlaying(voice, 0.24));
  // The end is exclusive: a voice started at 0 no longer plays at exactly 0.25 s.
  EXPECT_FALSE(silent.isPlaying(voice, 0.25));
  EXPECT_EQ(made, 0);

  // Kept for a mix measure, the samples are made, once.
  silent.keepMix();
  silent.play(*clip, 1, 1, false);
  silent.play(*clip, 1, 2, false);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(clip->samples(), AudioClip::synthesise(tone).samples());
  EXPECT_GT(silent.mixPeak(3), 0.1);

  // A maker that gets the length wrong is a fault, said at first use.
  const AudioClip wrong(10, 44100, [] { return std::vector<std::int16_t>(9); });
  // Constructing the clip does not throw; the 9 samples are checked against the promised 10 only
  // when they are asked for.
  EXPECT_THROW(wrong.samples(), std::logic_error);
}

// The sound card path, on SDL's dummy driver (no sound comes out, but time passes as on a card).
struct MixerAudioDevice : ::testing::Test {
  std::string previousDriver;
  // The variable belongs to the whole process, so it is saved here and put back in TearDown, or
  // later tests would inherit this driver. The text is copied because a later setenv may
  // invalidate the pointer.
  void SetUp() override {
    if (const char* d = std::getenv("SDL_AUDIODRIVER")) previousDriver = d;
  }
  void TearDown() override {
    if (previousDriver.empty()) unsetenv("SDL_AUDIODRIVER");
    else setenv("SDL_AUDIODRIVER", previousDriver.c_str(), 1);
  }
};

TEST_F(MixerAudioDevice, WithoutASoundDeviceCarriesOnSilent) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto device = engine::MixerAudio::open();
  ASSERT_NE(device, nullptr);
  EXPECT_NE(dynamic_cast<engine::SilentAudio*>(device.get()), nullptr);
}

TEST_F(MixerAudioDevice, PlaysUntilTheClipEndsOrIsStopped) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto device = engine::MixerAudio::open();
  // Opening falls back to a silent device on failure, so without this check the rest could run
  // against the wrong class.
  ASSERT_NE(dynamic_cast<engine::MixerAudio*>(device.get()), nullptr) << "the dummy driver did not open";

  const auto shortClip = clipOf(0.05f), longClip = clipOf(30.0f);
  const auto shortVoice = device->play(*shortClip, 1.0f, 0, false);
  const auto longVoice = device->play(*longClip, 0.5f, 0, false);
  EXPECT_TRUE(device->isPlaying(shortVoice, 0));
  EXPECT_TRUE(device->isPlaying(longVoice, 0));

  // Waits on the device's own clock, with a generous bound: no timing is asserted.
  for (int i = 0; i < 500 && device->isPlaying(shortVoice, 0); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The wait gives up after 500 sleeps of 10 ms, about 5 s, well within the long clip's 30 s.
  EXPECT_FALSE(device->isPlaying(shortVoice, 0));
  EXPECT_TRUE(device->isPlaying(longVoice, 0));

  // The short clip's channel may be reused; its old voice must not read as playing again.
  const auto again = device->play(*longClip, 1.0f, 0, false);
  EXPECT_TRUE(device->isPlaying(again, 0));
  EXPECT_FALSE(device->isPlaying(shortVoice, 0));

  device->stop(longVoice);
  EXPECT_FALSE(device->isPlaying(longVoice, 0));
  device->setMuted(true);
  EXPECT_FALSE(device->isPlaying(again, 0));
  // A muted device refuses a new sound by returning noVoice rather than starting it unheard.
  EXPECT_EQ(device->play(*longClip, 1.0f, 0, false), engine::AudioDevice::noVoice);
}

// The window in the background holds the sound: a short clip held does not run out, nothing new
// starts, and let go it plays on to its end.
TEST_F(MixerAudioDevice, HeldSoundStandsStillAndGoesOnWhenLetGo) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto device = engine::MixerAudio::open();
  ASSERT_NE(dynamic_cast<engine::MixerAudio*>(device.get()), nullptr) << "the dummy driver did not open";
  const auto shortClip = clipOf(0.4f);
  const auto voice = device->play(*shortClip, 1.0f, 0, false);
  device->setHeld(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // three times the clip's length
  EXPECT_TRUE(device->isPlaying(voice, 0)) << "held where it was";
  // A play refused during the hold is not queued under a voice; the caller gets noVoice.
  EXPECT_EQ(device->play(*shortClip, 1.0f, 0, false), engine::AudioDevice::noVoice);

  device->setHeld(false);
  for (int i = 0; i < 500 && device->isPlaying(voice, 0); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(device->isPlaying(voice, 0)) << "played on to its end";
  EXPECT_NE(device->play(*shortClip, 1.0f, 0, false), engine::AudioDevice::noVoice);
}

}  // namespace
