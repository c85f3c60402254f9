/*
 * Exposes the colour to scene data as "color".
 */
#include "engine/render/Graphic.h"

#include "engine/data/Fields.h"

namespace engine {

void Graphic::describe(Fields& f) { f.field("color", color_); }

}  // namespace engine
