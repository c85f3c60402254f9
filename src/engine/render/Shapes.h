#pragma once
// Filled shapes on top of Painter::drawGeometry, and the outlines they are made of (also used by
// the world renderers, which build outlines in a node's local plane and project them).
#include <span>
#include <vector>

#include "engine/render/Painter.h"

namespace engine::shapes {

// Outlines, counter-clockwise in a y-up plane.
std::vector<Vec2> rectOutline(Vec2 min, Vec2 max);
// Corner radius clamped to half the smaller side; `segments` per quarter turn (0: chosen from the radius).
std::vector<Vec2> roundedRectOutline(Vec2 min, Vec2 max, float radius, int segments = 0);
std::vector<Vec2> circleOutline(Vec2 centre, float radius, int segments = 0);
// Segments per quarter turn for a curve of this radius in pixels: smooth but not wasteful.
int segmentsForRadius(float radiusPixels);

// A rounded rectangle as non-overlapping triangles that stay compact: three rectangles and four
// corner fans. Triangle rasterisers that scan each triangle's bounding box (the software
// renderer) draw this several times faster than a fan over the outline.
void roundedRectTriangles(Vec2 min, Vec2 max, float radius, int segments, std::vector<Vec2>& points,
                          std::vector<int>& indices);
// A circle as a fan around its centre.
void circleTriangles(Vec2 centre, float radius, int segments, std::vector<Vec2>& points, std::vector<int>& indices);

// A feathered edge: a band `width` wide outside a closed outline (either winding), as pairs of
// points (on the outline, then outside it) and the triangles between them. The outer points
// get a transparent colour, so the shape's edge fades out over about a pixel instead of
// stepping.
void featherTriangles(std::span<const Vec2> outline, float width, std::vector<Vec2>& points, std::vector<int>& indices);

// Triangle indices of a simple polygon (convex or not, either winding), by ear clipping.
std::vector<int> triangulate(std::span<const Vec2> polygon);

// Filled shapes in painter pixels (top-left origin).
void polygon(Painter& painter, std::span<const Vec2> points, Color color);
void rect(Painter& painter, Rect r, Color color);
void roundedRect(Painter& painter, Rect r, float radius, Color color);
void circle(Painter& painter, Vec2 centre, float radius, Color color);
// A sprite stretched over `r`, tinted by `color`.
void sprite(Painter& painter, const Sprite& sprite, Rect r, Color color = {});

}  // namespace engine::shapes
