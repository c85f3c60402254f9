/*
 * Taps away whatever covers the foreground scene. start looks the views up once. Each update then
 * does one thing: it releases the last press, waits, or looks for a button to tap, trying adverts
 * first, then the promo card, the consent views and the pause screen. tap stores the release point
 * and a new wait, which the following updates use up.
 */
#include "app/OverlayBot.h"

#include <vector>

#include "app/AutoPlayer.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "monetisation/AdvertViews.h"
#include "monetisation/ConsentViews.h"
#include "ui/PauseScreen.h"

namespace {

// One in this many rewarded videos is closed early.
constexpr float kCloseEarlyChance = 0.1f;

template <class T>
engine::Ref<T> findIn(engine::Scene& scene) {
  std::vector<T*> found;
  scene.root().getComponentsInChildren(found, true);
  return engine::Ref<T>(found.empty() ? nullptr : found.front());
}

bool showing(const engine::Button* b) { return b && b->node().activeInHierarchy() && b->interactable(); }

}  // namespace

void OverlayBot::start() {
  adverts_ = findIn<AdvertViews>(scene());
  consent_ = findIn<ConsentViews>(scene());
  pause_ = findIn<PauseScreen>(scene());
}

void OverlayBot::tap(const engine::Button& button) {
  const engine::Vec2 at = AutoPlayer::screenPointOf(scene(), button.node());
  scene().input().pointerDown(at);
  releaseAt_ = at;
  wait_ = random_.range(0.3f, 0.8f);
}

void OverlayBot::update() {
  // Release comes before all else, so press and release fall in different updates and no second
  // press can come between.
  if (releaseAt_) {
    scene().input().pointerUp(*releaseAt_);
    releaseAt_.reset();
    return;
  }
  // A new video decides at its start whether this one is given up on.
  const bool advert = adverts_ && adverts_->showing();
  // Runs ahead of the wait, so a video that starts during a pause is still noticed. sawAdvert_
  // limits the draw to once per showing.
  if (advert && !sawAdvert_) {
    closeEarlyAt_.reset();
    // A 30 second video would be given up between 1 and 24 seconds in.
    if (adverts_->kind() == AdvertViews::Kind::Rewarded && random_.range(0.0f, 1.0f) < kCloseEarlyChance)
      closeEarlyAt_ = random_.range(1.0f, adverts_->length() * 0.8f);
  }
  sawAdvert_ = advert;
  if (wait_ > 0) {
    wait_ -= scene().time().unscaledDeltaTime();
    return;
  }

  if (advert) {
    AdvertViews& a = *adverts_;
    if (a.asking()) {
      // Counted when the question is answered, not when the close button is tapped.
      ++closedEarly_;
      tap(*a.loseRewardButton);
    } else if (a.closable() && (a.kind() == AdvertViews::Kind::Interstitial || a.finished() ||
                                (closeEarlyAt_ && a.watched() >= *closeEarlyAt_))) {
      tap(*a.closeButton);
    }
  } else if (adverts_ && adverts_->promoShown()) {
    tap(*adverts_->promoCloseButton);
  } else if (consent_ && consent_->bannerShown()) {
    tap(random_.range(0.0f, 1.0f) < 0.7f ? *consent_->acceptButton : *consent_->declineButton);
  } else if (consent_ && consent_->settingsShown()) {
    tap(*consent_->settingsCloseButton);
  } else if (pause_ && pause_->shown() && showing(pause_->resumeButton.get())) {
    tap(*pause_->resumeButton);
  }
}
