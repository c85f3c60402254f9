/*
 * Gives world renderers their default depth point, the node's position, and adds sortingOrder to
 * Graphic's fields.
 */
#include "engine/render/WorldRenderer.h"

#include "engine/core/Node.h"
#include "engine/data/Fields.h"

namespace engine {

Vec3 WorldRenderer::sortPoint() const { return node().position(); }

void WorldRenderer::describe(Fields& f) {
  Graphic::describe(f);
  f.field("sortingOrder", sortingOrder_);
}

}  // namespace engine
