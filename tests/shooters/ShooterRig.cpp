/*
 * Wires an arena by hand so that tests drive Player and Ball code without a scene file. The
 * constructor works in dependency order: component types and assets first, because the ball and
 * hit templates are loaded through them, then the world, the managers, the bar and walls, and last
 * the two shooters that the level is initialised with. A test then calls startMatch, fires or
 * taps, and steps the world. The managers are reached through the rig's public pointers, and
 * GameManager::instance also points at this rig's manager, so two rigs must not be alive at once.
 */
#include "shooters/ShooterRig.h"

#include "arena/LevelManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/loader/EngineComponents.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PlaneCollider3D.h"
#include "engine/render/Camera.h"
#include "engine/render/GradientLibrary.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/TextLabel3D.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "shooters/Ball.h"
#include "shooters/Player.h"
#include "ui/SoundManager.h"

namespace shooters_test {

namespace {

const char* kData = TUGSHOT_SOURCE_DIR "/data";

// Places a collider with its centre at `at`, so the faces lie half of `size` away on each side.
engine::Node* box(engine::Scene& scene, const char* name, engine::Vec2 at, engine::Vec2 size, const char* tag,
                  int layer, bool trigger) {
  engine::Node* n = scene.createNode(name);
  n->setTag(tag);
  n->setLayer(layer);
  n->setPosition({at, 0});
  auto* c = n->addComponent<engine::BoxCollider2D>();
  c->setSize(size);
  c->setTrigger(trigger);
  return n;
}

}  // namespace

ShooterRig::ShooterRig(Config config) {
  engine::registerEngineComponents(types_);
  types_.registerType<Ball>("Ball");
  engine::declareEngineAssetKinds(assets_);
  engine::MaterialLibrary::load(std::string(kData) + "/materials.json", assets_);
  engine::GradientLibrary::load(std::string(kData) + "/gradients.json", assets_);
  loader_ = std::make_unique<engine::SceneLoader>(types_, assets_, kData);
  world_ = std::make_unique<support::TestWorld>();
  engine::Scene& s = scene();
  // One physics step per 1/60 s, the same value given to defaulFixedDeltaTime below.
  s.time().setFixedDeltaTime(1.0f / 60.0f);

  // The game manager only carries state here: its node stays inactive so its start-up and
  // per-frame loop never run.
  engine::Node* gameNode = s.createNode("GameManager");
  // The node is switched off before the component is added, so there is no moment at which the
  // manager sits on an active node.
  gameNode->setActive(false);
  game = gameNode->addComponent<GameManager>();
  GameManager::instance = game;

  engine::Node* managers = s.createNode("Managers");
  pref = managers->addComponent<PrefAndConst>();
  pref->ballPrefab = loader_->loadTemplate("templates/ball.json");
  // A mask with bits 8 and 9 set (256 + 512 = 768), matching the layers given below to the side
  // walls (8) and the central bar (9).
  pref->wallLayer = (1 << 8) | (1 << 9);
  pref->multiLayer = 1 << 10;
  pref->addedSpeedToBall = 4;
  pref->TimeAddedSpeed = 0.6f;
  pref->securityTime = 0.5f;
  pref->defaulFixedDeltaTime = 1.0f / 60.0f;
  pref->baseBalls = 3;
  pref->maxBallsPerPlayer = 60;
  // With these two values ball level 4 should give 2 + 4 * 0.5 = 4 balls a second, the 0.25 s
  // interval the continuous fire tests expect.
  pref->baseRateFire = 2;
  pref->rateFirePerLevel = 0.5f;
  pref->maxBallsIA = 8;
  pref->addBallEveryLevelIA = 3;
  pref->baseElo = 1000;
  game->prefScript = pref;

  engine::Node* soundNode = s.createNode("SoundManager");
  engine::Node* pop = s.createNode("Pop", soundNode);
  engine::Node* popIA = s.createNode("PopIA", soundNode);
  auto* popSource = pop->addComponent<engine::AudioSource>();
  auto* popIASource = popIA->addComponent<engine::AudioSource>();
  sound = soundNode->addComponent<SoundManager>();
  sound->popSound = popSource;
  sound->popSoundIA = popIASource;
  sound->awake();  // the sources were wired after it woke
  game->soundScript = sound;

  engine::Node* levelNode = s.createNode("LevelManager");
  level = levelNode->addComponent<LevelManager>();
  game->levelManager = level;
  // The bar is 10 wide, so it ends at x = -5 and 5. The walls are centred on 5.5 and 1 wide, which
  // puts their inner faces on those same ends and leaves no gap.
  bar = box(s, "CentralBar", {0, 0}, {10, 0.4f}, "Central", 9, false);
  level->centralBar = bar->getComponent<engine::BoxCollider2D>();
  leftWall = box(s, "LeftWall", {-5.5f, 0}, {1, 24}, "Wall", 8, false);
  rightWall = box(s, "RightWall", {5.5f, 0}, {1, 24}, "Wall", 8, false);

  human = makeShooter("Player", -8, false);
  ia = makeShooter("IA", 8, true);
  level->playerScript = human;
  level->iaScript = ia;
  // Runs only once the bar and both shooters are assigned to the level.
  level->Initialisation();

  if (config.withCamera) {
    engine::Node* cam = s.createNode("Main Camera");
    cam->setPosition({0, 0, -20});
    cam->addComponent<engine::Camera>()->setFieldOfView(60);
  }
  if (config.withTapPlane) {
    engine::Node* plane = s.createNode("TapPlane");
    plane->addComponent<engine::PlaneCollider3D>()->setFacing(engine::PlaneCollider3D::Facing::Forward);
  }
}

// The static instance is cleared first so that it does not outlive its manager into the next test.
// The world then goes while the loader and registries still exist.
ShooterRig::~ShooterRig() {
  GameManager::instance.reset();
  world_.reset();
}

Player* ShooterRig::makeShooter(const char* name, float y, bool isIA) {
  engine::Scene& s = scene();
  engine::Node* root = s.createNode(name);
  root->setPosition({0, y, 0});
  // The AI's cannon faces down the arena.
  engine::Node* turn = s.createNode("Turn", root);
  // Only the Turn node is rotated. The spawn point hangs from the root instead, so its offset is
  // mirrored by hand: the human's lies at -8 + 0.5 = -7.5, the AI's at 8 - 0.5 = 7.5.
  if (isIA) turn->setLocalEulerAngles({0, 0, 180});
  engine::Node* pointerContainer = s.createNode("PointerContainer", turn);
  engine::Node* spawn = s.createNode("SpawnPoint", root);
  spawn->setLocalPosition({0, isIA ? -0.5f : 0.5f, 0});
  engine::Node* filet = s.createNode("Filet", root);
  engine::Node* pointerShow = s.createNode("PointerShow", pointerContainer);
  engine::Node* trails = s.createNode("Trails", root);
  engine::Node* snow = s.createNode("Snow", root);
  engine::Node* count = s.createNode("Count", root);
  engine::Node* collectedParent = s.createNode("Collected", root);
  engine::Node* collected = s.createNode("Text", collectedParent);
  // The net: a trigger band behind the cannon that holds the spawn point.
  engine::Node* net = box(s, "Net", {0, y}, {10, 2.4f}, "PlayerWall", 12, true);
  net->setParent(root);

  auto* p = root->addComponent<Player>();
  p->isIA = isIA;
  p->pointerContainer = pointerContainer;
  p->spawnPoint = spawn;
  p->filet = filet;
  p->pointerShow = pointerShow;
  p->trailContainer = trails;
  p->snowFx = snow;
  p->ballNumberText = count->addComponent<engine::TextLabel3D>();
  p->ballRecoltedText = collected->addComponent<engine::TextLabel3D>();
  p->playerMaterial = assets_.find<engine::Material>(isIA ? "BallIA" : "BallPlayer");
  p->explosionPrefab = loader_->loadTemplate("templates/hitFx.json");
  p->angleMax = 60;
  p->rotateSpeed = 2;
  p->pushPower = 0.25f;
  p->timeBetweenBalls = 0.2f;
  p->timeBeforeIAFirstShoot = 1;
  return p;
}

void ShooterRig::startMatch() {
  game->gameOn = true;
  game->gameFinished = false;
  game->firstClickTimer = 0;
  human->RestartForGame();
  ia->RestartForGame();
  // Has to follow RestartForGame, so that whatever the reset does to the flag, the AI ends up held
  // back.
  ia->canShoot = false;
}

Ball& ShooterRig::fire(Player& owner, engine::Vec2 pos, engine::Vec2 dir, int power) {
  Ball& b = owner.CreateBall({pos, 0}, {dir, 0});
  // CreateBall takes no power, so it is set on the finished ball before the next step.
  b.power = power;
  return b;
}

void ShooterRig::openField() {
  // Switched off rather than destroyed, so the rig's pointers to them stay valid.
  bar->setActive(false);
  leftWall->setActive(false);
  rightWall->setActive(false);
}

std::vector<Ball*> ShooterRig::balls(Player& owner) const {
  std::vector<Ball*> out;
  // A shooter with no container yet yields an empty list.
  if (owner.ballContainer) owner.ballContainer->getComponentsInChildren(out);
  return out;
}

engine::Vec2 ShooterRig::screenPoint(engine::Vec3 w) const {
  // Needs a rig built with withCamera, as the camera found here is used without a null check.
  const engine::Camera* cam = world_->scene().root().getComponentInChildren<engine::Camera>();
  const engine::Vec3 p = cam->worldToScreenPoint(w);
  return {p.x, p.y};
}

}  // namespace shooters_test
