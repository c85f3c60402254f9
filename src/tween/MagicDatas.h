#pragma once
// Plays tween records: the declarative animations that designers put on UI elements. A record
// says what to animate (move, rotate, fade, scale of one UI rectangle), from and to which
// values, with which timing, what happens to the rectangle's object when it starts and ends,
// which tweens of its element it stops first and which it launches once it completes.
//
// Everything here is stateless: a launch works on its own copy of the record, and that copy
// travels with the running tween's completion handler.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "tween/Categorie.h"

namespace engine {
class Fields;
class Image;
class Node;
class RectTransform;
class Text;
class TextLabel3D;
}  // namespace engine

class MagicUIElement;

class MagicDatas {
 public:
  enum class MagicType : int { None = 0, Move = 1, Rotate = 2, Fade = 3, Scale = 4 };
  enum class effect : int { None = 0, Active = 1, Delete = 2, Unactive = 3 };

  // One animation record. Copying copies every field.
  struct TweenInfos {
    std::string Name;
    bool Unactive = false;
    bool LaunchAtStart = false;
    bool noStartValues = false;
    bool killItselfAtStart = false;
    engine::Ref<MagicUIElement> Manager;
    std::string ID;
    MagicType type = MagicType::None;
    engine::Ref<engine::RectTransform> TargetRectTransform;
    engine::Vec3 moveStart{0, 0, 0};
    engine::Vec3 moveEnd{0, 0, 0};
    engine::Vec3 rotationStart{0, 0, 0};
    engine::Vec3 rotationEnd{0, 0, 0};
    int rotationType = 0;  // the tween engine's RotateMode, 0..3
    engine::Ref<engine::Image> targetImage;
    engine::Ref<engine::Text> TargetText;
    engine::Ref<engine::TextLabel3D> TargetTextMesh;
    float FadeStart = 1;
    float FadeEnd = 1;
    engine::Vec3 scaleStart{1, 1, 1};
    engine::Vec3 scaleEnd{1, 1, 1};
    float duration = 0.3f;
    float startDelay = 0;
    int easeType = 0;  // the tween engine's Ease selector, 0..35 (0: its default curve)
    int loopNumber = 1;
    int loopType = 0;  // the tween engine's LoopType, 0..2
    std::vector<Categorie> launchCategorieTarget;
    std::vector<int> launchCategorieID;
    std::vector<Categorie> killCategorieTarget;
    std::vector<int> killCategorieID;
    effect endEffect = effect::None;
    effect startEffect = effect::None;
    bool useTimescale = true;

    // Data: every field above under its own name except Manager and ID, which the element
    // fills; "type", "endEffect", "startEffect" by name, "easeType" by number or name.
    void describe(engine::Fields& f);
  };

  // Kills the tweens the record names, applies its start effect, then creates its tween.
  static void LaunchMagicTween(TweenInfos infos) { Launch(infos); }
  // The same on a copy of `record`; false when a designer error (logged) stopped it.
  static bool Launch(const TweenInfos& record);
  static bool MagicDoMove(TweenInfos infos);
  static bool MagicDoRotate(TweenInfos infos);
  // One fade per colour target present, each completing on the same copy of the record.
  static bool MagicDoFade(TweenInfos infos);
  static bool MagicDoScale(TweenInfos infos);
  // Completion: the end effect, then the records of the launch list.
  static void CheckEndTween(const TweenInfos& infos) { End(infos); }
  static void CheckEffect(effect effect, engine::Node& item);

 private:
  static bool DoMove(const std::shared_ptr<const TweenInfos>& copy);
  static bool DoRotate(const std::shared_ptr<const TweenInfos>& copy);
  static bool DoFade(const std::shared_ptr<const TweenInfos>& copy);
  static bool DoScale(const std::shared_ptr<const TweenInfos>& copy);
  static void End(const TweenInfos& infos);
  // The start state unless noStartValues; false (logged) when the target is missing.
  static bool ApplyStartValues(const TweenInfos& infos);
  static void ApplyStartAlpha(const TweenInfos& infos);
  // A designer error: one line naming the element's node and the record.
  static void Fail(const TweenInfos& infos, const std::string& what);
};
