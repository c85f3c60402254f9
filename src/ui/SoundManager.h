#pragma once
// The game's sounds, one source per sound and side, played only while sound is on: the balls'
// pops on the bar, the gates' blips, the shots, a ball coming home, the win and lose stings, the
// buttons' click, a purchase, the coins counting up, a screen or popup opening, the last-chance
// alarm and a video's reward. A sound asked
// for while its source still plays, or sooner than its source's shortest gap after the last
// start, is dropped, so a flood of balls stays a few clear sounds. Sources without a clip of their
// own get a synthesised one when the manager wakes (its samples made at once for a sound card,
// never for a device without sound); the music loop is made once per program.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

class SoundManager : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> popSound;
  engine::Ref<engine::AudioSource> popSoundIA;
  engine::Ref<engine::AudioSource> xSound;
  engine::Ref<engine::AudioSource> xSoundIA;
  engine::Ref<engine::AudioSource> winSound;
  engine::Ref<engine::AudioSource> loseSound;
  engine::Ref<engine::AudioSource> clickSound;
  engine::Ref<engine::AudioSource> shotSound;
  engine::Ref<engine::AudioSource> shotSoundIA;
  engine::Ref<engine::AudioSource> collectSound;
  engine::Ref<engine::AudioSource> purchaseSound;
  engine::Ref<engine::AudioSource> coinSound;
  engine::Ref<engine::AudioSource> popupSound;
  engine::Ref<engine::AudioSource> alarmSound;
  engine::Ref<engine::AudioSource> rewardSound;
  // The background loop; MusicToggle starts and stops it.
  engine::Ref<engine::AudioSource> music;
  // Shortest real-time gap between two starts of one gate blip (seconds).
  float gateSoundGap = 0.07f;
  // The same for one side's shots, a ball coming home and one coin tick.
  float shotSoundGap = 0.09f;
  float collectSoundGap = 0.08f;
  float coinSoundGap = 0.05f;

  void describe(engine::Fields& f) override;
  void awake() override;

  void PlayPlayerPopSound() { PlayPop(popSound); }
  void PlayIAPopSound() { PlayPop(popSoundIA); }
  // A ball's first pass through a gate: a short rising blip, the opponent's lower.
  void PlayPlayerXSound() { PlayLimited(xSound, xLastStart_, gateSoundGap); }
  void PlayIAXSound() { PlayLimited(xSoundIA, xIALastStart_, gateSoundGap); }
  void PlayWinSound() { PlayPop(winSound); }
  void PlayLoseSound() { PlayPop(loseSound); }
  void PlayClickSound() { PlayPop(clickSound); }
  // A ball leaving a cannon: a soft thump, the opponent's lower (and quieter, by its source).
  void PlayPlayerShotSound() { PlayLimited(shotSound, shotLastStart_, shotSoundGap); }
  void PlayIAShotSound() { PlayLimited(shotSoundIA, shotIALastStart_, shotSoundGap); }
  // One of the player's balls back in the player's net (it joins the next volley).
  void PlayCollectSound() { PlayLimited(collectSound, collectLastStart_, collectSoundGap); }
  void PlayPurchaseSound() { PlayPop(purchaseSound); }
  // One step of the coin counter counting up.
  void PlayCoinSound() { PlayLimited(coinSound, coinLastStart_, coinSoundGap); }
  void PlayPopupSound() { PlayPop(popupSound); }
  void PlayAlarmSound() { PlayPop(alarmSound); }
  void PlayRewardSound() { PlayPop(rewardSound); }

 private:
  void PlayPop(const engine::Ref<engine::AudioSource>& source);
  void PlayLimited(const engine::Ref<engine::AudioSource>& source, double& lastStart, float gap);

  double xLastStart_ = -1e9, xIALastStart_ = -1e9, shotLastStart_ = -1e9, shotIALastStart_ = -1e9,
         collectLastStart_ = -1e9, coinLastStart_ = -1e9;
};
