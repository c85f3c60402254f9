#pragma once
// The designer's aid for keeping tween records in step with the layout of a scene file, since
// there is no scene editor to do it on every edit. For every MagicUIElement whose
// AutomaticChangeTween is set, each record's moveStart and moveEnd are shifted together (the
// move keeps its length and direction) so that show records end, and hide, idle and event records
// start, at the anchored position of the record's TargetRectTransform as the file lays it out.
// Each shift of a show record writes "!" to the log, as the editor did.
//
// The file is rewritten in place with its key order and indentation, after a copy to FILE.bak,
// and only when something moved.
#include <filesystem>
#include <string>
#include <vector>

class TweenReanchor {
 public:
  struct Shift {
    std::string where;  // "/Canvas/MainMenu/LevelBadge: MagicUIElement.showTweens[0]"
    float dx, dy;
  };

  // Throws engine::LoadError naming the file (and the node) on a broken file or record.
  static std::vector<Shift> run(const std::filesystem::path& file);
};
