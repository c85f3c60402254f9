#include "shooters/Player.h"

#include "engine/Fields.h"

void Player::describe(engine::Fields& f) {
  f.field("isIA", isIA);
  f.ref("filet", filet);
  f.ref("spawnPoint", spawnPoint);
}
