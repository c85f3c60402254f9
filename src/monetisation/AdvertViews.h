#pragma once
// The advert screens of the desktop build's publisher services, in the foreground scene: the
// full-screen house advert of a rewarded video or an interstitial (title, animation, progress,
// countdown, close button and, for a rewarded video closed early, the question whether to lose
// the reward), the banner strip at the bottom of the screen and the cross-promotion card. The
// local SDK decides when; these only show and report back. They run on the foreground's frame
// time, so a headless run shows them on its fixed frames.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class Text;
}  // namespace engine
class HouseAdvertAnimation;

class AdvertViews : public engine::Component {
 public:
  enum class Kind { None, Rewarded, Interstitial };

  // The full-screen advert (it carries a ScreenCover) and its parts.
  engine::Ref<engine::Node> advert;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> countdown;
  engine::Ref<HouseAdvertAnimation> animation;
  engine::Ref<engine::Node> progress;  // the track; its child `progressFill` grows along it
  engine::Ref<engine::RectTransform> progressFill;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Node> confirm;  // "close and lose the reward?"
  engine::Ref<engine::Button> keepWatchingButton;
  engine::Ref<engine::Button> loseRewardButton;
  engine::Ref<engine::Node> banner;
  engine::Ref<engine::Node> promo;
  engine::Ref<engine::Button> promoCloseButton;
  // House adverts' titles, shown in turn.
  std::vector<std::string> titles;

  void describe(engine::Fields& f) override;
  void awake() override;
  void update() override;

  // A rewarded video of `seconds`; `onClosed(true)` when it was closed after its end.
  void showRewarded(float seconds, std::function<void(bool)> onClosed);
  // An interstitial whose close button appears after `closeAfter` seconds.
  void showInterstitial(float closeAfter, std::function<void()> onClosed);
  void setBannerShown(bool shown);
  void setPromoShown(bool shown);

  Kind kind() const { return kind_; }
  bool showing() const { return kind_ != Kind::None; }
  // Seconds of the advert watched (the clock stops while the early-close question is asked).
  float watched() const { return watched_; }
  float length() const { return length_; }
  bool finished() const { return kind_ == Kind::Rewarded && watched_ >= length_; }
  bool closable() const;
  bool asking() const;
  bool bannerShown() const;
  bool promoShown() const;

 private:
  void open(Kind kind, float length);
  void pressClose();
  void close(bool earned);
  void refresh();

  Kind kind_ = Kind::None;
  float watched_ = 0;
  float length_ = 0;
  std::size_t nextTitle_ = 0;
  std::function<void(bool)> onRewardedClosed_;
  std::function<void()> onInterstitialClosed_;
};
