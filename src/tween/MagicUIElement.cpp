/*
 * Launches and kills tweens by category and index instead of keeping handles to them. The link is
 * the id string made of category name, element ID and index: Initialisation writes it into each
 * record, and tweenId rebuilds it when something has to be killed. Playing a list first kills it,
 * then passes its records one at a time to MagicDatas::Launch. The first enabling must come before
 * other launches, since it fills in the owner and id.
 */
#include "tween/MagicUIElement.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/Fields.h"
#include "engine/motion/TweenManager.h"

namespace {
constexpr Categorie kCategories[] = {Categorie::Show, Categorie::Hide, Categorie::Idle, Categorie::Event};
}  // namespace

MagicUIElement::MagicUIElement() : ID(instanceId()) {}

void MagicUIElement::describe(engine::Fields& f) {
  f.field("AutomaticChangeTween", AutomaticChangeTween);
  f.field("DebugActivated", DebugActivated);
  f.list("showTweens", showTweens);
  f.list("hideTweens", hideTweens);
  f.list("idleTweens", idleTweens);
  f.list("eventTweens", eventTweens);
  f.field("CategorieTarget", CategorieTarget);
  f.field("targetTweenId", targetTweenId);
}

// Hands out the live list, not a copy. Event leaves the switch and shares the final return, so any
// value outside the other three cases also gets eventTweens.
std::vector<MagicDatas::TweenInfos>& MagicUIElement::listOf(Categorie cat) {
  switch (cat) {
    case Categorie::Show: return showTweens;
    case Categorie::Hide: return hideTweens;
    case Categorie::Idle: return idleTweens;
    case Categorie::Event: break;
  }
  return eventTweens;
}

std::string MagicUIElement::tweenId(Categorie cat, int index) const {
  std::string id(categorieName(cat));
  id += '_';
  id += std::to_string(ID);
  id += '_';
  id += std::to_string(index);
  return id;
}

void MagicUIElement::Initialisation() {
  for (Categorie cat : kCategories) {
    auto& list = listOf(cat);
    // The same construction as tweenId, from the record prefixes.
    const std::string prefix = std::string(categorieName(cat)) + "_";
    // The position becomes part of the id and this runs once, so inserting or reordering records
    // afterwards would leave ids that tweenId no longer matches.
    for (size_t j = 0; j < list.size(); ++j) {
      list[j].Manager = engine::Ref<MagicUIElement>(this);
      list[j].ID = prefix + std::to_string(ID) + "_" + std::to_string(j);
    }
  }
  isInit_ = true;
}

void MagicUIElement::onEnable() {
  if (!isInit_) Initialisation();
  // A kill can run completions that destroy this element, so self is tested before the lists are
  // touched again.
  const engine::Ref<MagicUIElement> self(this);
  for (Categorie cat : kCategories) {
    for (size_t i = 0; self && i < listOf(cat).size(); ++i) {
      // Read the flags afresh: a kill's completion may have changed what is active.
      const bool killFirst = listOf(cat)[i].killItselfAtStart;
      const bool launch = listOf(cat)[i].LaunchAtStart;
      if (killFirst) KillSpecificTween(cat, static_cast<int>(i));
      if (launch && self && i < listOf(cat).size()) LaunchSpecificTween(cat, static_cast<int>(i));
    }
  }
}

void MagicUIElement::onDestroy() {
  for (Categorie cat : kCategories) KillAllTweensInCat(cat);
}

void MagicUIElement::PlayAll(Categorie cat) {
  KillAllTweensInCat(cat);
  // The first failed launch ends the loop: if record 1 of four fails, record 0 keeps running and
  // records 2 and 3 are not launched.
  for (size_t i = 0; i < listOf(cat).size(); ++i)
    if (!LaunchSpecificTween(cat, static_cast<int>(i))) return;
}

bool MagicUIElement::LaunchSpecificTween(Categorie cat, int id) {
  const auto& list = listOf(cat);
  if (id < 0 || static_cast<size_t>(id) >= list.size()) {
    engine::Log::error(node().path(), ": MagicUIElement.LaunchSpecificTween(", categorieName(cat), ", ", id,
                       "): no such record (the list holds ", list.size(), ")");
    return false;
  }
  return MagicDatas::Launch(list[static_cast<size_t>(id)]);
}

void MagicUIElement::KillSpecificTween(Categorie cat, int id) {
  // The index is not checked against the list; only the id built from it decides which tweens are
  // reached.
  scene().system<engine::TweenManager>().killAll(tweenId(cat, id), true);
}

void MagicUIElement::KillAllTweensInCat(Categorie cat) {
  for (size_t i = 0; i < listOf(cat).size(); ++i) KillSpecificTween(cat, static_cast<int>(i));
}
