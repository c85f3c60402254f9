/*
 * Turns match events into short visual effects. The event methods start an effect by putting its
 * age back to 0 or raising its strength up to a cap; update then advances each one by the frame's
 * time and writes scales, colours, offsets and alphas to the nodes. Labels and the banner use an
 * age of 1e9 for finished, while the bar's and camera's strengths decay to rest. Initialisation
 * has to run before the first crossing, since it fills the label pool, and ends in RestartForGame,
 * which stops whatever is still running. An absent scene reference just switches its own effect
 * off.
 */
#include "ui/MatchJuice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "arena/Multiplicator.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/Fields.h"
#include "engine/data/TextTable.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextLabel3D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "ui/ConfettiLayer.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Blends every channel, alpha included, without clamping t: 0 gives a, 1 gives b. Callers keep t
// in that range, or the result would leave the span between the two colours.
engine::Color mix(engine::Color a, engine::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Up fast, back slower with a small overshoot below 1: the shape of a punch over t in [0, 1].
float punchCurve(float t) {
  if (t >= 1) return 0;
  // The sine reaches 1 at t = 0.25, where the cosine below starts from 1, so the two parts meet
  // without a jump.
  if (t < 0.25f) return std::sin(t / 0.25f * kPi * 0.5f);
  const float back = (t - 0.25f) / 0.75f;
  // The cosine is -1 two thirds of the way back, where the factor is 1/3: at t = 0.75 the result
  // is about -0.33, which with gatePunch 1.3 means a scale of 0.9.
  return std::cos(back * kPi * 1.5f) * (1 - back);
}

// "+N"; appended, not concatenated: g++ 12 warns falsely on "+" + string.
std::string plus(int n) {
  std::string text = "+";
  text += std::to_string(n);
  return text;
}

float outCubic(float t) { return 1 - (1 - t) * (1 - t) * (1 - t); }

}  // namespace

void MatchJuice::describe(engine::Fields& f) {
  f.ref("camera", camera);
  f.ref("barSkin", barSkin);
  f.ref("floatingTexts", floatingTexts);
  f.ref("confetti", confetti);
  f.ref("winConfetti", winConfetti);
  f.ref("arenaFade", arenaFade);
  f.ref("levelBanner", levelBanner);
  f.ref("levelBannerText", levelBannerText);
  f.field("gatePunch", gatePunch);
  f.field("gatePunchSeconds", gatePunchSeconds);
  f.field("gatePunchGap", gatePunchGap);
  f.field("floatStart", floatStart);
  f.field("floatRise", floatRise);
  f.field("floatSeconds", floatSeconds);
  f.field("floatMergeSeconds", floatMergeSeconds);
  f.field("barShakePerPush", barShakePerPush);
  f.field("barShakeMax", barShakeMax);
  f.field("humanFlash", humanFlash);
  f.field("aiFlash", aiFlash);
  f.field("bigPush", bigPush);
  f.field("shakePixels", shakePixels);
  f.field("endShake", endShake);
  f.field("bannerSeconds", bannerSeconds);
  f.field("fadeAlpha", fadeAlpha);
  f.field("fadeSeconds", fadeSeconds);
  // These four are divisors in the update methods, so zero would spoil the progress value; bigPush
  // below is one in BarPushed.
  for (const auto& [name, value] : {std::pair{"gatePunchSeconds", gatePunchSeconds}, {"floatSeconds", floatSeconds},
                                    {"bannerSeconds", bannerSeconds}, {"fadeSeconds", fadeSeconds}})
    f.check(name, value > 0, "must be greater than 0");
  f.check("gatePunch", gatePunch >= 1, "must be at least 1");
  f.check("bigPush", bigPush > 0, "must be greater than 0");
  // updateBar moves and scales this node every frame, which would drag a collider on it along. An
  // absent barSkin passes.
  f.check("barSkin", [this] { return !barSkin || !barSkin->node().getComponent<engine::Collider2D>(); },
          "must be a drawn child of the bar, without its collider");
}

void MatchJuice::Initialisation() {
  // Without the clear, a second call would list each label twice.
  rising_.clear();
  if (floatingTexts)
    for (const auto& child : floatingTexts->children())
      if (auto* label = child->getComponent<engine::TextLabel3D>()) {
        rising_.push_back({engine::Ref<engine::TextLabel3D>(label), {}, 1e9f, 0, 0});
        child->setActive(false);
      }
  if (confetti) confetti->settings().playOnStart = false;
  RestartForGame();
}

void MatchJuice::RestartForGame() {
  // Gates are reset before the list is cleared: afterwards no entry would be left to bring a gate
  // caught in mid-punch back to its normal scale and colour.
  for (GateFx& g : gates_)
    if (g.gate) setGateLook(*g.gate, 0, 0);
  gates_.clear();
  for (Rising& r : rising_) {
    r.age = 1e9f;
    r.gate.reset();
    if (r.label) r.label->node().setActive(false);
  }
  barShake_ = barFlash_ = pushRun_ = trauma_ = 0;
  if (barSkin) {
    barSkin->node().setLocalPosition({0, 0, 0});
    barSkin->node().setLocalScale({1, 1, 1});
    // Until the first updateBar has read the original colour, barColor_ is only a default and must
    // not be written; the bar has no flash to undo by then either.
    if (barColorKnown_) barSkin->material().color = barColor_;
  }
  if (camera) camera->setDrawShift({0, 0});
  bannerAge_ = 1e9f;
  if (levelBanner) levelBanner->node().setActive(false);
  fadeAge_ = -1;
  if (arenaFade) arenaFade->node().setActive(false);
  if (confetti) confetti->clear();  // none falls on the main screen
  if (winConfetti) winConfetti->clear();
}

// Finds or creates the gate's entry. A new entry has sincePunch at 1e9, so a gate's first crossing
// passes the gap test. A crossing that adds nothing still punches the gate but shows no number.
void MatchJuice::GateCrossed(Multiplicator& gate, int added) {
  auto it = std::find_if(gates_.begin(), gates_.end(), [&](const GateFx& g) { return g.gate.get() == &gate; });
  if (it == gates_.end()) {
    gates_.push_back({engine::Ref<Multiplicator>(&gate)});
    it = gates_.end() - 1;
  }
  // One punch at a time per gate: a crossing during a punch's first moments adds no new one.
  if (it->sincePunch >= gatePunchGap) {
    it->sincePunch = 0;
    it->age = 0;
  }
  if (added > 0) startRising(gate, added);
}

void MatchJuice::startRising(Multiplicator& gate, int added) {
  if (rising_.empty()) return;
  // A young label of the same gate takes the crossing: one number per gate and moment.
  for (Rising& r : rising_)
    if (r.gate.get() == &gate && r.age < floatMergeSeconds && r.label) {
      r.count += added;
      r.label->setText(plus(r.count));
      // Pulling the age back keeps a busy gate's label open for merging: with floatMergeSeconds
      // 0.35, a label aged 0.3 returns to 0.175 and takes crossings for another 0.175 seconds.
      r.age = std::min(r.age, floatMergeSeconds * 0.5f);
      return;
    }
  // Else a free label, or the oldest one.
  Rising* pick = &rising_.front();
  // Finished labels have stopped at an age of at least floatSeconds and rising ones are below it,
  // so the greatest age finds a free label whenever there is one.
  for (Rising& r : rising_)
    if (r.age > pick->age) pick = &r;
  if (!pick->label) return;
  pick->gate = engine::Ref<Multiplicator>(&gate);
  pick->age = 0;
  pick->count = added;
  const engine::Vec3 at = gate.node().position();
  pick->baseY = at.y + floatStart;
  engine::Node& node = pick->label->node();
  node.setActive(true);
  node.setPosition({at.x, pick->baseY, at.z - 0.2f});
  pick->label->setText(plus(added));
  const PrefAndConst& pref = *GameManager::instance->prefScript;
  // The id is an index into the tier table, so it is tested first. The outline is the tier's
  // colour, made opaque and taken 45% of the way to black.
  if (gate.id >= 0 && gate.id < static_cast<int>(pref.mutiplicatorsData.size()) && pref.mutiplicatorsData[gate.id].material)
    pick->label->setOutline(mix(pref.mutiplicatorsData[gate.id].material->color.withAlpha(1), engine::Color::rgb(0, 0, 0), 0.45f),
                            pick->label->outlineWidth());
}

void MatchJuice::BarPushed(float value) {
  const float size = std::abs(value);
  if (size <= 0) return;
  barShake_ = std::min(barShakeMax, barShake_ + size * barShakePerPush);
  // Even a tiny push flashes visibly: with bigPush 0.3, a push of 0.03 adds 0.35 + 0.1 = 0.45.
  barFlash_ = std::min(1.0f, barFlash_ + 0.35f + size / bigPush);
  flashColor_ = value > 0 ? humanFlash : aiFlash;
  pushRun_ += size;
  if (pushRun_ >= bigPush) {
    trauma_ = std::min(1.0f, trauma_ + 0.35f);
    // Starting the run again means the next knock needs another full bigPush, instead of every
    // later push shaking the picture.
    pushRun_ = 0;
  }
}

void MatchJuice::MatchStarting(int level) {
  if (!levelBanner) return;
  if (levelBannerText) levelBannerText->setText(engine::TextTable::shared().format("level", {std::to_string(level)}));
  levelBanner->node().setActive(true);
  bannerAge_ = 0;
  // Places the banner off the left edge at once, so it is not drawn where its last sweep left it.
  updateBanner(0);
}

void MatchJuice::MatchWon() {
  // The maximum, not a sum: the end shake is at least endShake, but a knock just before does not
  // add to it.
  trauma_ = std::max(trauma_, endShake);
  if (confetti) confetti->emit();
}

void MatchJuice::WinScreenShown() {
  if (winConfetti) winConfetti->emit();
}

void MatchJuice::MatchLost() {
  trauma_ = std::max(trauma_, endShake);
  if (!arenaFade) return;
  fadeAge_ = 0;
  arenaFade->node().setActive(true);
  arenaFade->setAlpha(0);
}

int MatchJuice::risingLabels() const {
  int n = 0;
  for (const Rising& r : rising_)
    if (r.age < floatSeconds) ++n;
  return n;
}

void MatchJuice::update() {
  const float dt = scene().time().deltaTime();
  updateGates(dt);
  updateRising(dt);
  updateBar(dt);
  updateShake(dt);
  updateBanner(dt);
  updateFade(dt);
}

void MatchJuice::setGateLook(Multiplicator& gate, float punch, float flash) {
  if (!gate.skin) return;
  engine::Node& skin = gate.skin->node();
  if (&skin == &gate.node()) return;  // a gate drawn on its collider's node is not punched
  const float s = 1 + (gatePunch - 1) * punch;
  skin.setLocalScale({s, s, 1});
  const PrefAndConst& pref = *GameManager::instance->prefScript;
  if (gate.id < 0 || gate.id >= static_cast<int>(pref.mutiplicatorsData.size())) return;
  const std::shared_ptr<engine::Material>& tier = pref.mutiplicatorsData[gate.id].material;
  if (!tier) return;
  const engine::Color base = tier->color;
  // The flash also lifts alpha to at least 0.95, so a translucent gate turns almost solid white at
  // its peak and then returns to the tier's own alpha.
  gate.skin->material().color = mix(base, engine::Color{1, 1, 1, std::max(base.a, 0.95f)}, flash);
}

void MatchJuice::updateGates(float dt) {
  for (GateFx& g : gates_) {
    g.age += dt;
    g.sincePunch += dt;
    if (!g.gate) continue;
    const float t = g.age / gatePunchSeconds;
    // The flash is gone at t = 1/1.4, about 0.71, before the punch settles.
    setGateLook(*g.gate, punchCurve(std::min(t, 1.0f)), std::max(0.0f, 1 - t * 1.4f));
  }
  // Erasing comes after the look is set: the last pass has t at 1 or more, which writes punch 0
  // and flash 0 and so leaves the gate at rest.
  std::erase_if(gates_, [this](const GateFx& g) { return !g.gate || g.age >= gatePunchSeconds; });
}

void MatchJuice::updateRising(float dt) {
  for (Rising& r : rising_) {
    if (r.age >= floatSeconds || !r.label) continue;
    r.age += dt;
    engine::Node& node = r.label->node();
    if (r.age >= floatSeconds) {
      node.setActive(false);
      r.gate.reset();
      continue;
    }
    const float t = r.age / floatSeconds;
    const engine::Vec3 p = node.position();
    // Height is worked out from baseY each frame, not added up. Halfway through, outCubic gives
    // 0.875, so the label is already 1.225 of its 1.4 units up.
    node.setPosition({p.x, r.baseY + floatRise * outCubic(t), p.z});
    // Pops in a little large, settles, and fades over the last half.
    const float pop = t < 0.15f ? 1.35f - 0.35f * (t / 0.15f) : 1.0f;
    node.setLocalScale({pop, pop, 1});
    r.label->setAlpha(t < 0.5f ? 1.0f : 1 - (t - 0.5f) / 0.5f);
  }
}

void MatchJuice::updateBar(float dt) {
  if (!barSkin) return;
  if (!barColorKnown_) {
    // Read once, before the first tint below; reading it later would take a flash colour for the
    // bar's own.
    barColor_ = barSkin->material().color;
    barColorKnown_ = true;
  }
  barTime_ += dt;
  // Exponential falls: about a fifth of a second for the shake, a quarter for the flash.
  barShake_ *= std::exp(-dt * 9);
  barFlash_ *= std::exp(-dt * 7);
  pushRun_ *= std::exp(-dt * 4);
  engine::Node& skin = barSkin->node();
  // The two axes swing at different rates, so the bar jitters about its place rather than sliding
  // along one line.
  skin.setLocalPosition({barShake_ * std::sin(barTime_ * 61), barShake_ * 0.5f * std::sin(barTime_ * 47 + 1), 0});
  const float thick = 1 + 0.6f * barFlash_;
  skin.setLocalScale({1 + 0.02f * barFlash_, thick, 1});
  barSkin->material().color = mix(barColor_, flashColor_, std::min(1.0f, barFlash_));
}

void MatchJuice::updateShake(float dt) {
  if (!camera) return;
  shakeTime_ += dt;
  trauma_ = std::max(0.0f, trauma_ - dt * 1.6f);
  // Strength grows with the square of the trauma: small knocks stay small.
  const float k = trauma_ * trauma_ * shakePixels;
  // At the default 16 pixels, endShake 0.9 gives at most about 13 and a single knock of 0.35 about
  // 2. Falling by 1.6 a second, they last some 0.56 and 0.22 seconds.
  camera->setDrawShift({k * std::sin(shakeTime_ * 53.0f), k * std::sin(shakeTime_ * 41.0f + 2.0f)});
}

void MatchJuice::updateBanner(float dt) {
  if (!levelBanner || bannerAge_ > bannerSeconds) return;
  bannerAge_ += dt;
  if (bannerAge_ > bannerSeconds) {
    levelBanner->node().setActive(false);
    return;
  }
  const engine::RectTransform* parent = levelBanner->parentRect();
  const float width = parent ? parent->size().x : 1080;
  // In from the left over the first fifth, a slow drift through the middle, out to the right
  // over the last fifth.
  const float t = bannerAge_ / bannerSeconds;
  float x;
  if (t < 0.2f)
    x = -width * (1 - outCubic(t / 0.2f));
  else if (t < 0.8f)
    x = 40 * ((t - 0.2f) / 0.6f) - 20;
  else {
    const float u = (t - 0.8f) / 0.2f;
    // The cube starts slowly from 20, where the drift ends, and reaches 20 + width at u = 1, past
    // the parent's edge.
    x = 20 + width * u * u * u;
  }
  const engine::Vec2 p = levelBanner->anchoredPosition();
  levelBanner->setAnchoredPosition({x, p.y});
}

void MatchJuice::updateFade(float dt) {
  if (!arenaFade || fadeAge_ < 0) return;
  fadeAge_ += dt;
  const float t = std::min(1.0f, fadeAge_ / fadeSeconds);
  // Rises quickly, then eases: half the time gives 0.75 of fadeAlpha. With t held at 1 the veil
  // stays until RestartForGame.
  arenaFade->setAlpha(fadeAlpha * (1 - (1 - t) * (1 - t)));
}
