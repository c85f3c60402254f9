#pragma once
// The designer-tuned numbers of the game, the templates it instantiates, the two physics layer
// masks, the gate tier table, the opponent names and the flag pictures, with small operations
// shared by several parts of the game. Nothing here changes at run time.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/TemplateRef.h"
#include "engine/render/Painter.h"
#include "game/Identity.h"
#include "game/MultiplicatorPalier.h"

class FlagCatalog;
class Player;

class PrefAndConst : public engine::Component {
 public:
  PrefAndConst();

  std::vector<std::shared_ptr<engine::Sprite>> hapticS;
  engine::TemplateRef ballPrefab;
  engine::TemplateRef bubbleRVPrefab;
  engine::TemplateRef elementFlagPrefab;
  int wallLayer = 0;   // layer mask
  int multiLayer = 0;  // layer mask
  std::vector<MultiplicatorPalier> mutiplicatorsData;
  engine::TemplateRef multiFx;
  engine::TemplateRef bubbleExplosionFx;
  engine::TemplateRef mysteryRevelationFx;
  float anglePerBall = 0;
  float addedSpeedToBall = 0;
  float TimeAddedSpeed = 0;
  float ballDecal = 0;
  float securityTime = 0;
  float defaulFixedDeltaTime = 0;
  int priceBall = 0;
  int winGains = 0;
  int baseBalls = 0;
  int maxBallsPerPlayer = 0;
  float baseRateFire = 0;
  float rateFirePerLevel = 0;
  int maxBallsIA = 0;
  int addBallEveryLevelIA = 0;
  int directionCheckNumber = 0;
  int baseElo = 0;
  int eloGain = 0;
  int eloLoss = 0;
  std::vector<std::string> allPlayerNames;
  // The country flags; index = flag number.
  std::shared_ptr<FlagCatalog> flags;

  void describe(engine::Fields& f) override;

  void Initialisation() {}
  void RestartForGame() {}
  bool IsPointerOverUIObject() const;
  int randomIntExcept(int min, int max, int except) const;
  engine::Vec3 GoOnlyForward(const Player& target, engine::Vec3 dir) const;
  Identity GetRandomIdentity() const;

  // The opponent names a new component starts with.
  static const std::vector<std::string>& builtInNames();
};
