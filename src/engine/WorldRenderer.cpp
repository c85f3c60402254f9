/*
 * Sorts world graphics by their node's position and describes sortingOrder after the Graphic
 * fields.
 */
#include "engine/WorldRenderer.h"

#include "engine/Fields.h"
#include "engine/Node.h"

namespace engine {

Vec3 WorldRenderer::sortPoint() const { return node().position(); }

void WorldRenderer::describe(Fields& f) {
  Graphic::describe(f);
  f.field("sortingOrder", sortingOrder_);
}

}  // namespace engine
