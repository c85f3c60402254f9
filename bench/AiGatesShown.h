#pragma once
// Benchmark set-up shared by the AI search benchmarks: a match of the shipped game scene with the
// adaptive AI, and gates shown on every line of the AI's half (when the level dealt it none),
// grown to full size so their triggers take part.
#include "arena/Level.h"
#include "arena/LevelManager.h"
#include "arena/Multiplicator.h"
#include "arena/MultiplicatorLine.h"
#include "engine/core/Scene.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "shooters/Player.h"

inline Player& startMatchWithAiGatesShown(engine::Scene& scene) {
  GameManager& game = *GameManager::instance;
  game.AdaptiveAI = true;
  game.startSequence(game.StartGame());
  LevelManager& level = *game.levelManager;
  Player& ia = *level.iaScript;
  if (ia.multiplicatorOnSide.empty()) {
    const int tiers = static_cast<int>(game.prefScript->mutiplicatorsData.size());
    int tier = 0;
    for (const MultiplicatorLine& line : level.actualLevel->allLinesMultiplicator) {
      if (line.heigh <= 0) continue;  // the human's half
      for (const engine::Ref<Multiplicator>& gate : line.multiplicators) {
        gate->SetValue(tier++ % tiers);
        gate->ActivateMultiplicator();
        ia.multiplicatorOnSide.push_back(gate);
      }
    }
  }
  for (int i = 0; i < 30; ++i) scene.runFrame(1.0f / 60);
  return ia;
}
