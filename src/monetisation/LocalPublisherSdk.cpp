/*
 * Acts as the publisher SDK within the program: it decides whether an advert or consent screen may
 * show, hands it to the views of the attached scene, and records events as JSON lines. An advert
 * request is checked against the settings and the attached views, and for interstitials against
 * the display conditions too. When the view closes, its callback records the outcome and then
 * calls the game back. The timing rules share one clock, now(), and the times and game count kept
 * between requests. Those callbacks capture this, so the SDK has to outlive any screen it has
 * opened.
 */
#include "monetisation/LocalPublisherSdk.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "monetisation/AdvertViews.h"
#include "monetisation/ConsentViews.h"

#include "engine/data/DataFile.h"

namespace monetisation {

namespace {

// Missing properties become JSON null, which a reader of the file can tell apart from an empty
// object.
nlohmann::json propertiesJson(const std::optional<EventProperties>& properties) {
  if (!properties) return nullptr;
  return nlohmann::json(*properties);
}

// Formats the time in UTC. gmtime_r fills the local struct instead of a shared one, and the 20
// characters plus terminator fit the buffer.
std::string nowIso8601() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

// Starts from the struct's defaults and overwrites those the file names, so a missing key keeps
// its default. An unknown key throws, so a misspelt setting is reported rather than ignored.
LocalSdkSettings LocalSdkSettings::load(const std::filesystem::path& file) {
  // Read with the same size and depth bounds as every other data file.
  const nlohmann::json j = engine::DataFile::read(file, file.string());
  if (!j.is_object()) throw std::runtime_error(file.string() + ": expected an object");
  LocalSdkSettings s;
  for (const auto& item : j.items()) {
    // Plain names, not structured bindings: clang 14 (the fuzz build) cannot capture those.
    const std::string& key = item.key();
    const nlohmann::json& value = item.value();
    // Throws in every case, so the code after a failed check can rely on the value having the
    // right type and range.
    const auto fail = [&](const std::string& name, const nlohmann::json& v, const char* expected) {
      throw std::runtime_error(file.string() + ": " + name + ": expected " + expected + ", got " + v.dump());
    };
    // allowZero separates waits that may be skipped, such as the loading time, from the video's
    // length, which has to be above 0.
    const auto seconds = [&](float& out, bool allowZero) {
      if (!value.is_number() || value.get<double>() < 0 || (!allowZero && value.get<double>() == 0))
        fail(key, value, allowZero ? "a number of seconds, 0 or more" : "a number of seconds above 0");
      out = value.get<float>();
    };
    if (key == "cohort") {
      if (!value.is_string()) fail(key, value, "a string");
      s.cohort = value.get<std::string>();
    } else if (key == "analyticsFile") {
      if (!value.is_string()) fail(key, value, "a string");
      s.analyticsFile = value.get<std::string>();
      // The name stays inside the data folder.
      const std::filesystem::path p(s.analyticsFile);
      // A name like "logs/a.jsonl" has a parent path and is refused; "." and ".." have none, so
      // they are tested by name.
      if (s.analyticsFile.empty() || p.has_parent_path() || p.is_absolute() || s.analyticsFile == "." ||
          s.analyticsFile == "..")
        fail(key, value, "a plain file name");
    } else if (key == "gdprApplicable" || key == "adverts") {
      if (!value.is_boolean()) fail(key, value, "true or false");
      (key == "adverts" ? s.adverts : s.gdprApplicable) = value.get<bool>();
    } else if (key == "rewardedLoadSeconds") {
      seconds(s.rewardedLoadSeconds, true);
    } else if (key == "rewardedSeconds") {
      seconds(s.rewardedSeconds, false);
    } else if (key == "interstitialCloseAfter") {
      seconds(s.interstitialCloseAfter, true);
    } else if (key == "rewardedFillRate") {
      if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > 1)
        fail(key, value, "a number from 0 to 1");
      s.rewardedFillRate = value.get<float>();
    } else if (key == "interstitialConditions") {
      if (!value.is_object()) fail(key, value, "an object");
      InterstitialConditions& c = s.interstitialConditions;
      // Pairs each rule's name with its field in s, so a match is written straight into the
      // settings. A file giving just gamesBetween leaves the other three at their defaults.
      const std::pair<const char*, int*> rules[] = {{"delayBeforeFirst", &c.delayBeforeFirst},
                                                    {"delayBetween", &c.delayBetween},
                                                    {"gamesBetween", &c.gamesBetween},
                                                    {"delayAfterRewarded", &c.delayAfterRewarded}};
      for (const auto& ruleItem : value.items()) {
        const std::string& rule = ruleItem.key();
        const nlohmann::json& ruleValue = ruleItem.value();
        const auto it =
            std::find_if(std::begin(rules), std::end(rules), [&](const auto& r) { return rule == r.first; });
        if (it == std::end(rules)) throw std::runtime_error(file.string() + ": " + key + "." + rule + ": unknown rule");
        // A number written as 2.0 is a JSON float and is refused, even though its value is whole.
        if (!ruleValue.is_number_integer() || ruleValue.get<long long>() < -1 || ruleValue.get<long long>() > 1000000)
          fail(key + "." + rule, ruleValue, "a whole number, -1 for no such rule");
        *it->second = ruleValue.get<int>();
      }
    } else {
      throw std::runtime_error(file.string() + ": " + key + ": unknown setting");
    }
  }
  return s;
}

// Members are initialised in the order they are declared, settings_ first, so the later ones read
// the member and not the moved-from parameter. An empty dataDir leaves analyticsPath_ empty, which
// turns writeEvent off.
LocalPublisherSdk::LocalPublisherSdk(LocalSdkSettings settings, const std::filesystem::path& dataDir,
                                     std::uint32_t seed)
    : settings_(std::move(settings)),
      conditions_(settings_.interstitialConditions),
      analyticsPath_(dataDir.empty() ? std::filesystem::path() : dataDir / settings_.analyticsFile),
      random_(seed) {}

// Takes the first view of each kind found in the scene, or null if there is none. The scene is set
// before now() is read, since now() is 0 without it. A video loaded earlier is dropped and a new
// load begins: attached at 2 seconds with a loading time of 4, the first fill check is due at 6.
// The interstitial history and the counts carry over.
void LocalPublisherSdk::attach(engine::Scene& foreground) {
  foreground_ = &foreground;
  std::vector<AdvertViews*> adverts;
  std::vector<ConsentViews*> consent;
  foreground.root().getComponentsInChildren(adverts, true);
  foreground.root().getComponentsInChildren(consent, true);
  adverts_ = engine::Ref<AdvertViews>(adverts.empty() ? nullptr : adverts.front());
  consent_ = engine::Ref<ConsentViews>(consent.empty() ? nullptr : consent.front());
  videoLoaded_ = false;
  videoReadyAt_ = now() + settings_.rewardedLoadSeconds;
}

void LocalPublisherSdk::detach() {
  foreground_ = nullptr;
  adverts_ = {};
  consent_ = {};
}

double LocalPublisherSdk::now() const { return foreground_ ? foreground_->time().realtimeSinceStartup() : 0; }
bool LocalPublisherSdk::advertsOn() const { return settings_.adverts && adverts_; }
// Covers what takes over the screen: a video or interstitial, the cross promotion, and both
// consent screens. The advert banner is not counted, so it can stay up while another advert is
// requested.
bool LocalPublisherSdk::busy() const {
  return (adverts_ && (adverts_->showing() || adverts_->promoShown())) ||
         (consent_ && (consent_->bannerShown() || consent_->settingsShown()));
}

// Runs when availability is asked, not every frame, and catches up on the attempts due since. With
// a loading time of 4, a first check due at 4 and no fill, a question at 13 tries at 4, 8 and 12
// and sets the next for 16.
void LocalPublisherSdk::refreshLoad() {
  // A load that found no video tries again after another loading time.
  while (!videoLoaded_ && now() >= videoReadyAt_) {
    // A fill rate of 1 skips the random draw, so such a load succeeds whatever the generator would
    // return.
    videoLoaded_ = settings_.rewardedFillRate >= 1 || random_.range(0.0f, 1.0f) < settings_.rewardedFillRate;
    if (!videoLoaded_) {
      writeEvent("AdNoFill", {{"format", "rewarded"}});
      // Steps on from the due time, not from now(), so late questions don't shift the schedule.
      // The half-second minimum keeps the loop moving when the loading time is 0.
      videoReadyAt_ += std::max(0.5f, settings_.rewardedLoadSeconds);
    }
  }
}

bool LocalPublisherSdk::IsRewardedVideoAvailable() {
  // Returns before refreshLoad, so no fill is drawn while another screen is up or adverts are off.
  if (!advertsOn() || busy()) return false;
  refreshLoad();
  return videoLoaded_;
}

void LocalPublisherSdk::ShowRewardedVideo(std::function<void(bool)> onComplete, const std::string& rewardedType) {
  writeEvent("AdRequested", {{"format", "rewarded"}, {"placement", rewardedType}});
  if (!IsRewardedVideoAvailable()) {
    // Asked without a video ready: answered as not earned.
    writeEvent("AdUnavailable", {{"format", "rewarded"}, {"placement", rewardedType}});
    if (onComplete) onComplete(false);
    return;
  }
  // The video is used up as it opens; the next load is timed from its closing, in the callback
  // below.
  videoLoaded_ = false;
  ++counts_.rewardedShown;
  writeEvent("AdShown", {{"format", "rewarded"}, {"placement", rewardedType}});
  // The callback copies onComplete and rewardedType because it can run after this call has
  // returned. Times, counts and events are settled before onComplete, so a game that asks for
  // another advert from there meets up-to-date state. The closing time is kept even if nothing was
  // earned, so delayAfterRewarded applies either way.
  adverts_->showRewarded(settings_.rewardedSeconds, [this, onComplete, rewardedType](bool earned) {
    lastRewardedClosed_ = now();
    videoReadyAt_ = now() + settings_.rewardedLoadSeconds;
    if (earned) ++counts_.rewardedEarned;
    writeEvent("AdClosed",
               {{"format", "rewarded"}, {"placement", rewardedType}, {"watchedSeconds", adverts_->watched()}});
    writeEvent("AdReward", {{"placement", rewardedType}, {"earned", earned}});
    if (onComplete) onComplete(earned);
  });
}

// Gives the first rule that blocks, in the order below; a negative limit switches its rule off.
// With the default limits, an interstitial at 100 seconds and one game finished since, the answer
// at 150 is "delayBetween" (50 < 60) and at 170 "gamesBetween" (1 < 2), until a second game
// finishes.
std::string LocalPublisherSdk::interstitialBlocker() const {
  const double t = now();
  const InterstitialConditions& c = conditions_;
  if (c.delayBeforeFirst >= 0 && lastInterstitial_ < 0 && t < c.delayBeforeFirst) return "delayBeforeFirst";
  if (c.delayBetween >= 0 && lastInterstitial_ >= 0 && t - lastInterstitial_ < c.delayBetween) return "delayBetween";
  if (c.gamesBetween >= 0 && gamesSinceInterstitial_ < c.gamesBetween) return "gamesBetween";
  if (c.delayAfterRewarded >= 0 && lastRewardedClosed_ >= 0 && t - lastRewardedClosed_ < c.delayAfterRewarded)
    return "delayAfterRewarded";
  return {};
}

void LocalPublisherSdk::ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                                         const std::optional<std::string>& interstitialType) {
  const nlohmann::json placement = interstitialType ? nlohmann::json(*interstitialType) : nlohmann::json(nullptr);
  writeEvent("AdRequested", {{"format", "interstitial"}, {"placement", placement}});
  // ignoreConditions lifts just the delay and game rules; adverts switched off, no advert view or
  // a busy screen still block.
  std::string blocker = !settings_.adverts ? "advertsOff"
                        : !adverts_        ? "noScreen"
                        : busy()           ? "busy"
                        : ignoreConditions ? ""
                                           : interstitialBlocker();
  if (!blocker.empty()) {
    ++counts_.interstitialsSkipped;
    writeEvent("InterstitialSkipped", {{"reason", blocker}, {"placement", placement}});
    // A skipped interstitial completes like a shown one, so a caller that waits on onComplete is
    // not left hanging.
    if (onComplete) onComplete();
    return;
  }
  // Timed from opening, not closing: with a 60-second delay, one opened at 100 and closed at 110
  // allows the next from 160.
  lastInterstitial_ = now();
  gamesSinceInterstitial_ = 0;
  ++counts_.interstitialsShown;
  writeEvent("AdShown", {{"format", "interstitial"}, {"placement", placement}});
  adverts_->showInterstitial(settings_.interstitialCloseAfter, [this, onComplete, placement] {
    writeEvent("AdClosed",
               {{"format", "interstitial"}, {"placement", placement}, {"watchedSeconds", adverts_->watched()}});
    if (onComplete) onComplete();
  });
}

void LocalPublisherSdk::SetInterstitialAdsDisplayConditions(int beforeFirst, int between, int maxGames,
                                                            int afterRewarded) {
  // Replaces all four rules at once, including those from the settings file, and the values follow
  // the struct's field order.
  conditions_ = {beforeFirst, between, maxGames, afterRewarded};
  writeEvent("InterstitialConditions", {{"delayBeforeFirst", beforeFirst},
                                        {"delayBetween", between},
                                        {"gamesBetween", maxGames},
                                        {"delayAfterRewarded", afterRewarded}});
}

void LocalPublisherSdk::ShowBanner(std::function<void()> onBannerDisplayed) {
  if (!advertsOn()) return;
  // The event marks a change from hidden to shown; repeated calls add no more events but still run
  // the callback.
  if (!bannerShown_) writeEvent("BannerShown", {});
  bannerShown_ = true;
  adverts_->setBannerShown(true);
  if (onBannerDisplayed) onBannerDisplayed();
}

void LocalPublisherSdk::HideBanner() {
  if (bannerShown_) writeEvent("BannerHidden", {});
  bannerShown_ = false;
  // The flag is cleared even without a view, so the state stays right after detach().
  if (adverts_) adverts_->setBannerShown(false);
}

void LocalPublisherSdk::ShowCrossPromo(std::function<void()> onSuccess, std::function<void()> onFailure) {
  // A promotion that is up counts as busy itself, so a second request fails and videos and
  // interstitials are held back until it goes.
  if (!advertsOn() || busy()) {
    writeEvent("CrossPromoFailed", {});
    if (onFailure) onFailure();
    return;
  }
  adverts_->setPromoShown(true);
  writeEvent("CrossPromoShown", {});
  if (onSuccess) onSuccess();
}

void LocalPublisherSdk::HideCrossPromo() {
  if (adverts_) adverts_->setPromoShown(false);
}

void LocalPublisherSdk::ShowGDPRSettings(std::function<void()> onSettingsClosed) {
  if (!consent_ || !foreground_) {
    if (onSettingsClosed) onSettingsClosed();
    return;
  }
  // No stored answer reads as 0, so the screen opens on declined for a player who has not chosen
  // yet.
  const bool personalised = foreground_->store().getInt(kConsentKey, 0) == 1;
  consent_->showSettings(personalised, [this, onSettingsClosed](bool answer) {
    // The scene is tested again because detach() may have run since the screen opened. Closing the
    // settings stores an answer even if nothing was changed, and ShowGDPRBanner then no longer
    // asks.
    if (foreground_) foreground_->store().setInt(kConsentKey, answer ? 1 : 0);
    writeEvent("ConsentAnswered", {{"personalised", answer}, {"from", "settings"}});
    if (onSettingsClosed) onSettingsClosed();
  });
}

// Answers inside the call, so the callback has finished before this returns.
void LocalPublisherSdk::RequestGdprApplicability(std::function<void(bool)> callback) {
  if (callback) callback(settings_.gdprApplicable);
}

void LocalPublisherSdk::ShowGDPRBanner() {
  // Once: where consent rules apply and the player has not answered yet.
  if (!settings_.gdprApplicable || !consent_ || !foreground_ || consent_->bannerShown()) return;
  // Tests for the key, not its value: a declined answer is stored as 0 and still counts as
  // answered.
  if (foreground_->store().hasKey(kConsentKey)) return;
  writeEvent("ConsentAsked", {});
  consent_->showBanner([this](bool accepted) {
    if (foreground_) foreground_->store().setInt(kConsentKey, accepted ? 1 : 0);
    writeEvent("ConsentAnswered", {{"personalised", accepted}, {"from", "banner"}});
  });
}

void LocalPublisherSdk::OnGameStarted(const std::string& levelNumber,
                                      const std::optional<EventProperties>& properties) {
  // The match needs the whole screen: the banner goes until the main screen asks for it again.
  if (bannerShown_) HideBanner();
  writeEvent("OnGameStarted", {{"levelNumber", levelNumber}, {"eventProperties", propertiesJson(properties)}});
}

void LocalPublisherSdk::OnGameFinished(bool levelComplete, long score, const std::string& levelNumber,
                                       const std::optional<EventProperties>& properties) {
  // Counts lost games as well as won ones towards gamesBetween; showing an interstitial sets it
  // back to 0.
  ++gamesSinceInterstitial_;
  writeEvent("OnGameFinished", {{"levelComplete", levelComplete},
                                {"score", score},
                                {"levelNumber", levelNumber},
                                {"eventProperties", propertiesJson(properties)}});
}

// Adds the event's own fields to the common three; a field sharing one of those names would
// replace it. Callers with nothing to add pass {}, a JSON null whose items() is empty.
void LocalPublisherSdk::writeEvent(const std::string& name, nlohmann::json fields) {
  if (analyticsPath_.empty()) return;
  nlohmann::json line{{"event", name}, {"time", nowIso8601()}, {"session", now()}};
  for (auto& [key, value] : fields.items()) line[key] = value;
  // Opened at the first event, so a run without events creates no file, and in append mode, so
  // earlier sessions are kept.
  if (!analytics_.is_open()) analytics_.open(analyticsPath_, std::ios::app);
  analytics_ << line.dump() << '\n';
  // Flushed line by line, so events already written are not lost in the stream's buffer if the
  // program stops abruptly.
  analytics_.flush();
}

}  // namespace monetisation
