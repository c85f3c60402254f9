#pragma once
// Gives a piece of interface its animations: four lists of tween records (show, hide, idle,
// event). Every record gets this element as its owner and its tween id the first time the
// element becomes active; on every activation the records marked for it are killed and launched.
// Menus play a whole list (ShowAll, HideAll, IdleAll, EventAll); records chain to each other by
// (category, index) through LaunchSpecificTween and KillSpecificTween.
//
// Kills complete the tweens they reach, and completions launch and kill further records, so any
// operation here may re-enter the element's launches and kills before it returns: the loops go by
// index over lists that only the designer changes, and every launch works on a copy of its record.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "tween/Categorie.h"
#include "tween/MagicDatas.h"

class MagicUIElement : public engine::Component {
 public:
  using Categorie = ::Categorie;

  MagicUIElement();
  // Its ID is its own instance number, so a copy could not keep the original's.
  MagicUIElement(const MagicUIElement&) = delete;

  int ID;
  bool AutomaticChangeTween = false;
  bool DebugActivated = false;
  std::vector<MagicDatas::TweenInfos> showTweens;
  std::vector<MagicDatas::TweenInfos> hideTweens;
  std::vector<MagicDatas::TweenInfos> idleTweens;
  std::vector<MagicDatas::TweenInfos> eventTweens;
  Categorie CategorieTarget = Categorie::Show;
  int targetTweenId = 0;

  void describe(engine::Fields& f) override;
  void onEnable() override;
  void onDestroy() override;

  // Completes the category's running tweens, then launches its records in index order.
  void ShowAll() { PlayAll(Categorie::Show); }
  void HideAll() { PlayAll(Categorie::Hide); }
  void IdleAll() { PlayAll(Categorie::Idle); }
  void EventAll() { PlayAll(Categorie::Event); }
  // Launches a copy of record `id` of the category; an index outside the list logs an error.
  // Returns false when the launch stopped on a designer error.
  bool LaunchSpecificTween(Categorie cat, int id);
  // Kills, completing each first, the running tweens of record (cat, id) of this element.
  void KillSpecificTween(Categorie cat, int id);
  void KillAllTweensInCat(Categorie cat);

  std::vector<MagicDatas::TweenInfos>& listOf(Categorie cat);
  // The tween id of record (cat, index) of this element: "Hide_57_2".
  std::string tweenId(Categorie cat, int index) const;
  bool isInit() const { return isInit_; }

 private:
  void Initialisation();
  void PlayAll(Categorie cat);

  bool isInit_ = false;
};
