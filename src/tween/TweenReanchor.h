#pragma once
// The designer's aid for keeping tween records in step with the layout of a scene file, since
// there is no scene editor to do it on every edit. For every MagicUIElement whose
// AutomaticChangeTween is set, each record's moveStart and moveEnd are shifted together (the
// move keeps its length and direction) so that show records end, and hide, idle and event records
// start, at the anchored position of the record's TargetRectTransform as the file lays it out.
// Each shift of a show record writes "!" to the log, as the editor did.
//
// The capture copies the state in which the file lays out one record's target (anchored position,
// world rotation, local scale, the alpha of its colour targets) into that record's start or end
// values: the record is the one the element's CategorieTarget and targetTweenId name. Lay the
// target out as the record should begin or finish, capture, and the animation meets that layout.
//
// The file is rewritten in place with its key order and indentation, after a copy to FILE.bak,
// and only when something changed.
#include <filesystem>
#include <string>
#include <vector>

class TweenReanchor {
 public:
  struct Shift {
    std::string where;  // "/Canvas/MainMenu/LevelBadge: MagicUIElement.showTweens[0]"
    float dx, dy;
  };

  struct Capture {
    std::string where;  // "/Canvas/WinMenu: MagicUIElement.showTweens[1]"
    bool changed;
  };

  // Throws engine::LoadError naming the file (and the node) on a broken file or record.
  static std::vector<Shift> run(const std::filesystem::path& file);
  // Captures into the start values (start) or the end values of the record that the element on
  // `element` (a node path) names. Throws engine::LoadError as run() does, also for a missing
  // element or record.
  static Capture capture(const std::filesystem::path& file, const std::string& element, bool start);
};
