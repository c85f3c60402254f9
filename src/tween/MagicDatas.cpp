/*
 * Turns a tween record into a running tween with its side effects. Launch copies the record, kills
 * the tweens it lists, applies its start effect and passes the copy to the step for its type,
 * which writes the start values and creates the tween. The completion handler holds that same
 * copy. End applies the end effect and then launches the records listed to follow, so animations
 * can form chains. Problems are logged through Fail and stop the remaining steps, but what was
 * already done is not undone.
 */
#include "tween/MagicDatas.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/Fields.h"
#include "engine/motion/TweenManager.h"
#include "engine/render/TextLabel3D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tween/MagicUIElement.h"

namespace {

using TweenInfos = MagicDatas::TweenInfos;

// Timing, ease, loops, id, time base and completion, the same for every tween a record makes.
void configure(engine::Tween& tween, const TweenInfos& infos, const std::shared_ptr<const TweenInfos>& copy) {
  // The handler's share of the copy keeps the record alive until the tween is gone, even if the
  // element's own list changes. The time base is inverted: useTimescale off means real time.
  tween.setEase(engine::easeFromIndex(infos.easeType))
      .setDelay(infos.startDelay)
      .setLoops(infos.loopNumber, engine::loopTypeFromIndex(infos.loopType))
      .setId(infos.ID)
      .setRealTime(!infos.useTimescale)
      .onComplete([copy] { MagicDatas::CheckEndTween(*copy); });
}

// Callers must have checked TargetRectTransform; DoFade goes through the graphic's own scene
// because it can run without one.
engine::TweenManager& tweensOf(const TweenInfos& infos) {
  return infos.TargetRectTransform->scene().system<engine::TweenManager>();
}

}  // namespace

void TweenInfos::describe(engine::Fields& f) {
  f.field("Name", Name);
  f.field("Unactive", Unactive);
  f.field("LaunchAtStart", LaunchAtStart);
  f.field("noStartValues", noStartValues);
  f.field("killItselfAtStart", killItselfAtStart);
  f.choice("type", type,
           {{"None", MagicType::None}, {"Move", MagicType::Move}, {"Rotate", MagicType::Rotate},
            {"Fade", MagicType::Fade}, {"Scale", MagicType::Scale}});
  f.ref("TargetRectTransform", TargetRectTransform);
  f.field("moveStart", moveStart);
  f.field("moveEnd", moveEnd);
  f.field("rotationStart", rotationStart);
  f.field("rotationEnd", rotationEnd);
  f.field("rotationType", rotationType);
  f.ref("targetImage", targetImage);
  f.ref("TargetText", TargetText);
  f.ref("TargetTextMesh", TargetTextMesh);
  f.field("FadeStart", FadeStart);
  f.field("FadeEnd", FadeEnd);
  f.field("scaleStart", scaleStart);
  f.field("scaleEnd", scaleEnd);
  f.field("duration", duration);
  f.field("startDelay", startDelay);
  f.field("easeType", easeType);
  f.field("loopNumber", loopNumber);
  f.field("loopType", loopType);
  f.field("launchCategorieTarget", launchCategorieTarget);
  f.field("launchCategorieID", launchCategorieID);
  f.field("killCategorieTarget", killCategorieTarget);
  f.field("killCategorieID", killCategorieID);
  const std::initializer_list<std::pair<std::string_view, effect>> effects = {
      {"None", effect::None}, {"Active", effect::Active}, {"Delete", effect::Delete}, {"Unactive", effect::Unactive}};
  f.choice("endEffect", endEffect, effects);
  f.choice("startEffect", startEffect, effects);
  f.field("useTimescale", useTimescale);
  // These three selectors are stored as plain numbers and turned into engine values only when a
  // tween is made, so their ranges are checked here at load.
  f.check("easeType", easeType >= 0 && easeType < engine::kEaseCount, "must be an ease selector 0..35");
  f.check("rotationType", rotationType >= 0 && rotationType <= 3, "must be a rotate mode 0..3");
  f.check("loopType", loopType >= 0 && loopType <= 2, "must be a loop type 0..2");
  f.check("duration", duration >= 0, "must not be negative");
  f.check("startDelay", startDelay >= 0, "must not be negative");
}

// Only logs; the caller has to stop. The element's path is preferred, then the target's, so the
// message can still be placed when Manager is not set.
void MagicDatas::Fail(const TweenInfos& infos, const std::string& what) {
  std::string where;
  if (const MagicUIElement* owner = infos.Manager.get()) where = owner->node().path();
  else if (const engine::RectTransform* rect = infos.TargetRectTransform.get()) where = rect->node().path();
  else where = "(no element)";
  engine::Log::error(where, ": tween record ", infos.ID.empty() ? "(no id)" : infos.ID, " \"", infos.Name, "\": ",
                     what);
}

bool MagicDatas::Launch(const TweenInfos& record) {
  // A switched-off record counts as success, so a launch list that contains it carries on with its
  // next entry.
  if (record.Unactive) return true;
  // Nested kills may run completions that launch other records: from here on, only the copy,
  // which the completion handlers of the tweens made below share.
  const auto copy = std::make_shared<const TweenInfos>(record);
  const TweenInfos& infos = *copy;

  // The two lists are read as pairs: entry i of one gives the category, entry i of the other the
  // id. If the id list is shorter, the pairs before the gap have already been killed when the
  // launch fails.
  for (size_t i = 0; i < infos.killCategorieTarget.size(); ++i) {
    MagicUIElement* owner = infos.Manager.get();
    if (!owner) {
      Fail(infos, "a kill list needs its element (Manager)");
      return false;
    }
    if (i >= infos.killCategorieID.size()) {
      Fail(infos, "killCategorieID is shorter than killCategorieTarget");
      return false;
    }
    owner->KillSpecificTween(infos.killCategorieTarget[i], infos.killCategorieID[i]);
  }

  if (infos.startEffect != effect::None) {
    engine::RectTransform* rect = infos.TargetRectTransform.get();
    if (!rect) {
      Fail(infos, "a start effect needs TargetRectTransform");
      return false;
    }
    CheckEffect(infos.startEffect, rect->node());
  }

  switch (infos.type) {
    // No tween is made, so no completion handler is set up; such a record does its kills and its
    // start effect and ends there.
    case MagicType::None: return true;
    case MagicType::Move: return DoMove(copy);
    case MagicType::Rotate: return DoRotate(copy);
    case MagicType::Fade: return DoFade(copy);
    case MagicType::Scale: return DoScale(copy);
  }
  return true;
}

bool MagicDatas::ApplyStartValues(const TweenInfos& infos) {
  // Skips everything below, including the activation and the target check, so callers that need
  // the target test it again.
  if (infos.noStartValues) return true;
  engine::RectTransform* rect = infos.TargetRectTransform.get();
  if (!rect) {
    Fail(infos, "start values need TargetRectTransform");
    return false;
  }
  engine::Node& node = rect->node();
  // Position, rotation and scale are all written, whatever the record's type. A scale record with
  // moveStart at (0, 0) therefore moves its element there unless noStartValues is set.
  rect->setAnchoredPosition({infos.moveStart.x, infos.moveStart.y});
  node.setEulerAngles(infos.rotationStart);
  if (!node.activeInHierarchy()) node.setActive(true);
  node.setLocalScale(infos.scaleStart);
  return true;
}

// Runs even with noStartValues, so a move, rotation or scale also sets FadeStart on the graphics
// its record names.
void MagicDatas::ApplyStartAlpha(const TweenInfos& infos) {
  if (engine::Image* image = infos.targetImage.get()) image->setAlpha(infos.FadeStart);
  if (engine::Text* text = infos.TargetText.get()) text->setAlpha(infos.FadeStart);
  if (engine::TextLabel3D* label = infos.TargetTextMesh.get()) label->setAlpha(infos.FadeStart);
}

// Starts the tween directly: the Unactive flag, the kill list and the start effect are handled
// only by Launch. The same goes for the other three public entries.
bool MagicDatas::MagicDoMove(TweenInfos infos) { return DoMove(std::make_shared<const TweenInfos>(std::move(infos))); }

bool MagicDatas::DoMove(const std::shared_ptr<const TweenInfos>& copy) {
  const TweenInfos& infos = *copy;
  if (!ApplyStartValues(infos)) return false;
  ApplyStartAlpha(infos);
  engine::RectTransform* rect = infos.TargetRectTransform.get();
  // Still needed after ApplyStartValues, which succeeds without looking at the target when
  // noStartValues is set.
  if (!rect) {
    Fail(infos, "a move needs TargetRectTransform");
    return false;
  }
  configure(tweensOf(infos).moveAnchored(*rect, {infos.moveEnd.x, infos.moveEnd.y}, infos.duration), infos,
            copy);
  return true;
}

bool MagicDatas::MagicDoRotate(TweenInfos infos) { return DoRotate(std::make_shared<const TweenInfos>(std::move(infos))); }

bool MagicDatas::DoRotate(const std::shared_ptr<const TweenInfos>& copy) {
  const TweenInfos& infos = *copy;
  if (!ApplyStartValues(infos)) return false;
  ApplyStartAlpha(infos);
  engine::RectTransform* rect = infos.TargetRectTransform.get();
  if (!rect) {
    Fail(infos, "a rotation needs TargetRectTransform");
    return false;
  }
  // World space on purpose of matching the start: ApplyStartValues sets rotationStart with
  // setEulerAngles, not with a local form.
  configure(tweensOf(infos).rotate(rect->node(), infos.rotationEnd, infos.duration,
                                   engine::rotateModeFromIndex(infos.rotationType), engine::Space::World),
            infos, copy);
  return true;
}

bool MagicDatas::MagicDoScale(TweenInfos infos) { return DoScale(std::make_shared<const TweenInfos>(std::move(infos))); }

bool MagicDatas::DoScale(const std::shared_ptr<const TweenInfos>& copy) {
  const TweenInfos& infos = *copy;
  if (!ApplyStartValues(infos)) return false;
  ApplyStartAlpha(infos);
  engine::RectTransform* rect = infos.TargetRectTransform.get();
  if (!rect) {
    Fail(infos, "a scale needs TargetRectTransform");
    return false;
  }
  configure(tweensOf(infos).scale(rect->node(), infos.scaleEnd, infos.duration), infos, copy);
  return true;
}

bool MagicDatas::MagicDoFade(TweenInfos infos) { return DoFade(std::make_shared<const TweenInfos>(std::move(infos))); }

bool MagicDatas::DoFade(const std::shared_ptr<const TweenInfos>& copy) {
  const TweenInfos& infos = *copy;
  if (!ApplyStartValues(infos)) return false;
  // Each graphic present gets its own tween with the shared id and completion, so a record with an
  // image and a text runs the handler twice. With none present, no tween is made and the result is
  // still true.
  engine::Graphic* targets[] = {infos.targetImage.get(), infos.TargetText.get(), infos.TargetTextMesh.get()};
  for (engine::Graphic* target : targets) {
    if (!target) continue;
    target->setAlpha(infos.FadeStart);
    configure(target->scene().system<engine::TweenManager>().fade(*target, infos.FadeEnd, infos.duration), infos,
              copy);
  }
  return true;
}

// The end effect comes first, so a follow-up record that activates the same element has the last
// word.
void MagicDatas::End(const TweenInfos& infos) {
  if (infos.endEffect != effect::None) {
    engine::RectTransform* rect = infos.TargetRectTransform.get();
    if (!rect) return Fail(infos, "an end effect needs TargetRectTransform");
    CheckEffect(infos.endEffect, rect->node());
  }
  for (size_t i = 0; i < infos.launchCategorieTarget.size(); ++i) {
    // Looked up again in each round, since the record launched before may have removed the
    // element.
    MagicUIElement* owner = infos.Manager.get();
    if (!owner) return Fail(infos, "a launch list needs its element (Manager)");
    if (i >= infos.launchCategorieID.size())
      return Fail(infos, "launchCategorieID is shorter than launchCategorieTarget");
    // The first launch that fails ends the chain; later entries are not tried.
    if (!owner->LaunchSpecificTween(infos.launchCategorieTarget[i], infos.launchCategorieID[i])) return;
  }
}

// The parameter hides the enum of the same name, yet effect::None still resolves, because lookup
// before :: considers only namespaces and types.
void MagicDatas::CheckEffect(effect effect, engine::Node& item) {
  switch (effect) {
    case effect::None: break;
    case effect::Active: item.setActive(true); break;
    case effect::Unactive: item.setActive(false); break;
    case effect::Delete: item.scene().destroy(item); break;
  }
}
