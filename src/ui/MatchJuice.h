#pragma once
// The match's answers to what happens in it, for the eye only: a gate that a ball crosses
// flashes, punches its scale and lets a "+N" rise from it; the bar flashes in the pushing side's
// colour and shakes by the size of each push; a run of pushes and the match's end shake the
// picture; a win throws confetti, a loss fades the arena; a "关卡 N" banner sweeps across as a
// match starts. Nothing here touches what the match simulates (no collider, body, camera node or
// shared random source), and every effect is bounded: one punch per gate at a time, a fixed pool
// of rising labels that merge a gate's crossings, shakes that add up to a cap. So a match with
// hundreds of balls stays readable and costs a fixed amount to draw.
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Image;
class ParticleBurst;
class RectTransform;
class ShapeRenderer;
class Text;
class TextLabel3D;
}  // namespace engine

class ConfettiLayer;
class Multiplicator;

class MatchJuice : public engine::Component {
 public:
  engine::Ref<engine::Camera> camera;
  // The bar's drawn part: a child of the bar's node, so shaking it moves no collider.
  engine::Ref<engine::ShapeRenderer> barSkin;
  // The rising labels' pool: every child with a TextLabel3D is one label.
  engine::Ref<engine::Node> floatingTexts;
  // The match's win burst, over the arena.
  engine::Ref<engine::ParticleBurst> confetti;
  // The win screen's shower, drawn under its title and buttons.
  engine::Ref<ConfettiLayer> winConfetti;
  // A veil over the arena that a loss fades in.
  engine::Ref<engine::ShapeRenderer> arenaFade;
  // The banner that sweeps across at a match's start, and its label.
  engine::Ref<engine::RectTransform> levelBanner;
  engine::Ref<engine::Text> levelBannerText;

  // Gates: how far the scale punches out, for how long, and the least time between two punches.
  float gatePunch = 1.3f;
  float gatePunchSeconds = 0.22f;
  float gatePunchGap = 0.12f;
  // Rising labels: where they start above the gate's centre (clear of the gate's own value
  // label, even at the pop's largest), how high they rise (world units), for how long, and how
  // long a gate's label keeps adding its later crossings instead of a new label starting.
  float floatStart = 0.95f;
  float floatRise = 1.4f;
  float floatSeconds = 0.8f;
  float floatMergeSeconds = 0.35f;
  // The bar: shake (world units) per unit of push, its cap, and the flash colours per side.
  float barShakePerPush = 0.9f;
  float barShakeMax = 0.14f;
  engine::Color humanFlash = engine::Color::rgb(125, 180, 255);
  engine::Color aiFlash = engine::Color::rgb(255, 130, 130);
  // The picture: pushes adding up to bigPush within about a quarter second shake it; the shake's
  // largest offset in pixels at full strength; the strength the match's end gives.
  float bigPush = 0.3f;
  float shakePixels = 16;
  float endShake = 0.9f;
  // The banner's sweep across the screen, and the arena veil's strength and fade-in time.
  float bannerSeconds = 1.1f;
  float fadeAlpha = 0.45f;
  float fadeSeconds = 0.9f;

  void describe(engine::Fields& f) override;
  void update() override;

  void Initialisation();
  // Ends every effect: nothing punched, shaken, risen, veiled or falling.
  void RestartForGame();

  // A ball crossed `gate`, which added `added` balls.
  void GateCrossed(Multiplicator& gate, int added);
  // The bar moved by `value` (up: the human pushed).
  void BarPushed(float value);
  // The match is starting at `level`.
  void MatchStarting(int level);
  void MatchWon();
  // The win screen has opened: a shower of confetti behind its title and buttons.
  void WinScreenShown();
  void MatchLost();

  // What the effects stand at, for tests and pictures.
  float screenShake() const { return trauma_; }
  float barShake() const { return barShake_; }
  int risingLabels() const;

 private:
  struct GateFx {
    engine::Ref<Multiplicator> gate;
    float age = 0;         // since its last punch
    float sincePunch = 1e9f;
  };
  struct Rising {
    engine::Ref<engine::TextLabel3D> label;
    engine::Ref<Multiplicator> gate;
    float age = 1e9f;  // past floatSeconds: free
    int count = 0;
    float baseY = 0;
  };

  void updateGates(float dt);
  void updateRising(float dt);
  void updateBar(float dt);
  void updateShake(float dt);
  void updateBanner(float dt);
  void updateFade(float dt);
  void startRising(Multiplicator& gate, int added);
  void setGateLook(Multiplicator& gate, float punch, float flash);

  std::vector<GateFx> gates_;
  std::vector<Rising> rising_;
  float barShake_ = 0, barFlash_ = 0, barTime_ = 0;
  engine::Color barColor_{}, flashColor_{};
  bool barColorKnown_ = false;
  float pushRun_ = 0;  // pushes of the last moments, leaking away
  float trauma_ = 0, shakeTime_ = 0;
  float bannerAge_ = 1e9f;
  float fadeAge_ = -1;  // negative: no veil
};
