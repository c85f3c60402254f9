#include "ui/CentredRow.h"

#include <vector>

#include "engine/core/Node.h"
#include "engine/data/Fields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void CentredRow::describe(engine::Fields& f) {
  f.field("spacing", spacing);
  f.check("spacing", spacing >= 0, "must be >= 0");
}

void CentredRow::lateUpdate() {
  struct Item {
    engine::RectTransform* rect;
    float width;  // what shows
    float inset;  // from the box's left edge to what shows
  };
  std::vector<Item> items;
  for (const auto& child : node().children()) {
    if (!child->activeSelf()) continue;
    auto* rect = child->getComponent<engine::RectTransform>();
    if (!rect) continue;
    const float box = rect->sizeDelta().x;
    const auto* text = child->getComponent<engine::Text>();
    if (!text || text->drawnWidth() <= 0) {
      items.push_back({rect, box, 0});
      continue;
    }
    // A text's outline reaches past its box's edge on a side it is aligned to.
    const float shown = text->drawnWidth(), outline = text->style().outline;
    const int column = static_cast<int>(text->alignment()) % 3;  // left, centre, right
    items.push_back({rect, shown, column == 0 ? -outline : column == 1 ? (box - shown) / 2 : box - shown + outline});
  }
  if (items.empty()) return;
  float total = spacing * static_cast<float>(items.size() - 1);
  for (const Item& item : items) total += item.width;
  float x = -total / 2;
  for (const Item& item : items) {
    const float left = x - item.inset;  // the box's left edge
    item.rect->setAnchoredPosition({left + item.rect->sizeDelta().x / 2, item.rect->anchoredPosition().y});
    x += item.width + spacing;
  }
}
