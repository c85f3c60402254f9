/*
 * Runs one full-screen advert at a time as a small state machine around kind_, next to a banner
 * and a promo card that are switched independently. A show call stores its callback and goes
 * through open(); update() then advances the watched time and refresh() redraws from it. The close
 * button leads through pressClose() to close(), perhaps by way of the early-close question, and
 * close() returns to Kind::None before it reports back.
 */
#include "monetisation/AdvertViews.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/Fields.h"
#include "engine/data/TextTable.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "monetisation/HouseAdvertAnimation.h"

void AdvertViews::describe(engine::Fields& f) {
  f.ref("advert", advert);
  f.ref("title", title);
  f.ref("countdown", countdown);
  f.ref("animation", animation);
  f.ref("progress", progress);
  f.ref("progressFill", progressFill);
  f.ref("closeButton", closeButton);
  f.ref("confirm", confirm);
  f.ref("keepWatchingButton", keepWatchingButton);
  f.ref("loseRewardButton", loseRewardButton);
  f.ref("banner", banner);
  f.ref("promo", promo);
  f.ref("promoCloseButton", promoCloseButton);
  f.field("titles", titles);
  // open() takes the title index modulo the size of this list, so an empty one would divide by
  // zero.
  f.check("titles", !titles.empty(), "needs at least one title");
  for (const std::string& key : titles)
    f.check("titles", engine::TextTable::shared().has(key), "names a text key the text tables lack: " + key);
}

void AdvertViews::awake() {
  closeButton->addListener([this] { pressClose(); });
  // Hiding the question is all it takes to go on: update() counts again as soon as asking() is
  // false.
  keepWatchingButton->addListener([this] { confirm->setActive(false); });
  loseRewardButton->addListener([this] { close(false); });
  promoCloseButton->addListener([this] { setPromoShown(false); });
  advert->setActive(false);
  confirm->setActive(false);
}

// A rewarded video can be closed at any moment, since pressClose() asks before the reward is lost;
// an interstitial only once its time is up. With no advert open the answer is false.
bool AdvertViews::closable() const {
  if (kind_ == Kind::Interstitial) return watched_ >= length_;
  return kind_ == Kind::Rewarded;
}

bool AdvertViews::asking() const { return confirm && confirm->activeInHierarchy(); }
bool AdvertViews::bannerShown() const { return banner && banner->activeSelf(); }
bool AdvertViews::promoShown() const { return promo && promo->activeSelf(); }

// Call this, like showInterstitial(), only while showing() is false: the new callback and clock
// take the place of those of an advert still open.
void AdvertViews::showRewarded(float seconds, std::function<void(bool)> onClosed) {
  onRewardedClosed_ = std::move(onClosed);
  open(Kind::Rewarded, seconds);
}

void AdvertViews::showInterstitial(float closeAfter, std::function<void()> onClosed) {
  onInterstitialClosed_ = std::move(onClosed);
  open(Kind::Interstitial, closeAfter);
}

void AdvertViews::setBannerShown(bool shown) { banner->setActive(shown); }
void AdvertViews::setPromoShown(bool shown) { promo->setActive(shown); }

void AdvertViews::open(Kind kind, float length) {
  kind_ = kind;
  watched_ = 0;
  length_ = std::max(0.0f, length);
  // Both kinds of advert share the counter, which runs on across adverts: three titles give 0, 1,
  // 2, 0.
  title->setTextKey(titles[nextTitle_++ % titles.size()]);
  confirm->setActive(false);
  progress->setActive(kind == Kind::Rewarded);
  advert->setActive(true);
  refresh();
}

void AdvertViews::pressClose() {
  if (!closable()) return;
  if (kind_ == Kind::Rewarded && !finished()) {
    confirm->setActive(true);
    return;
  }
  // A rewarded video gets here only when finished, so true means the reward is earned; for an
  // interstitial the value is not used.
  close(kind_ == Kind::Rewarded);
}

// The state is reset and the screen hidden before the callback runs, so an advert opened from
// inside it is not closed again.
void AdvertViews::close(bool earned) {
  const Kind kind = kind_;
  kind_ = Kind::None;
  advert->setActive(false);
  confirm->setActive(false);
  // Moved out first: the callback may open the next advert.
  if (kind == Kind::Rewarded) {
    auto done = std::move(onRewardedClosed_);
    // Cleared before the call, not after, or it would wipe a callback stored by the next advert.
    onRewardedClosed_ = nullptr;
    if (done) done(earned);
  } else if (kind == Kind::Interstitial) {
    auto done = std::move(onInterstitialClosed_);
    onInterstitialClosed_ = nullptr;
    if (done) done();
  }
}

void AdvertViews::update() {
  if (kind_ == Kind::None) return;
  // Unscaled time keeps the advert running while the game's time scale is 0. The animation also
  // plays on during the question; only the watched time stops.
  const float dt = scene().time().unscaledDeltaTime();
  if (!asking()) watched_ += dt;
  animation->setTime(animation->time() + dt);
  refresh();
}

void AdvertViews::refresh() {
  const float left = std::max(0.0f, length_ - watched_);
  // Rounds up, so 2.3 seconds left reads 3. The small subtraction absorbs float error: 3.00002
  // reads 3, not 4.
  const int seconds = static_cast<int>(std::ceil(left - 1e-4f));
  const engine::TextTable& texts = engine::TextTable::shared();
  if (kind_ == Kind::Rewarded) {
    // The anchor is the watched share of the track: 7.5 of 30 seconds gives 0.25. A length of 0
    // shows a full bar instead of dividing by zero.
    progressFill->setAnchorMax({length_ > 0 ? std::min(1.0f, watched_ / length_) : 1.0f, 1});
    countdown->setText(finished() ? texts.text("rewardEarned") : texts.format("rewardIn", {std::to_string(seconds)}));
  } else {
    countdown->setText(closable() ? texts.text("closeToContinue")
                                  : texts.format("closableIn", {std::to_string(seconds)}));
  }
  closeButton->node().setActive(closable());
}
