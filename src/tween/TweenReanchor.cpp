/*
 * Edits tween records directly in the JSON of a scene file, through two operations that share the
 * reading and writing helpers. run first collects node positions by path and then walks the same
 * tree, so a record can point at a node that comes later in the file. capture looks up a single
 * record through its element's fields and fills one half of it from the nodes it targets. Both
 * change a parsed document in memory and write it last, so a LoadError while reading or editing
 * leaves the scene file as it was.
 */
#include "tween/TweenReanchor.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/data/DataFile.h"
#include "engine/data/FieldValue.h"
#include "engine/data/LoadError.h"
#include "tween/Categorie.h"

namespace {

using Json = nlohmann::ordered_json;

struct Vec {
  double x = 0, y = 0, z = 0;
};

// run fills the map completely before walk looks anything up in it; capture leaves it empty and
// needs only the file name, for error messages.
struct Context {
  std::string file;
  std::map<std::string, Vec> anchored;  // node path -> anchored position in the file
};

// A null pointer stands for an absent field and yields zeros, which matches the default of a
// record's move values. [4, 5] reads as (4, 5, 0); a field that is present but malformed throws
// instead of falling back.
Vec readVec(const Json* j, const std::string& where, const Context& ctx) {
  Vec v;
  if (!j) return v;
  if (!j->is_array() || j->size() < 2 || j->size() > 3)
    throw engine::LoadError(ctx.file + ": " + where + ": expected [x, y] or [x, y, z]");
  for (const auto& n : *j)
    if (!n.is_number()) throw engine::LoadError(ctx.file + ": " + where + ": expected numbers");
  v.x = (*j)[0].get<double>();
  v.y = (*j)[1].get<double>();
  if (j->size() == 3) v.z = (*j)[2].get<double>();
  return v;
}

// Whole numbers stay integers in the file, as designers write them.
Json number(double v) {
  // 12.0000000001 is written as 12, while 0.5 stays a fraction. The upper bound leaves very large
  // values as doubles, so the integer conversion cannot overflow.
  const double rounded = std::round(v);
  if (std::abs(v - rounded) < 1e-9 && std::abs(rounded) < 1e9) return static_cast<long long>(rounded);
  return v;
}

// Captured values, to the precision a designer writes.
double tidy(double v) { return std::round(v * 1000) / 1000; }

// Three numbers are written even when the file had two, so a rewritten [4, 5] becomes [4, 5, 0].
Json vecJson(const Vec& v) { return Json::array({number(v.x), number(v.y), number(v.z)}); }

void collect(const Json& nodes, const std::string& parent, Context& ctx) {
  if (!nodes.is_array()) return;
  for (const auto& n : nodes) {
    // A node without a string name is passed over together with its children, because no path
    // could be built for them.
    if (!n.is_object() || !n.contains("name") || !n["name"].is_string()) continue;
    const std::string path = parent + "/" + n["name"].get<std::string>();
    Vec p;
    if (n.contains("rect") && n["rect"].is_object() && n["rect"].contains("anchoredPosition"))
      p = readVec(&n["rect"]["anchoredPosition"], path + ": rect.anchoredPosition", ctx);
    // A node without an anchored position is still entered, as zero, so a record naming it is not
    // reported as pointing nowhere. Among siblings of the same name the last position is kept;
    // chainTo also settles on the last match.
    ctx.anchored[path] = p;
    if (n.contains("children")) collect(n["children"], path, ctx);
  }
}

// endMode chooses which end of the move is pinned to the target: the end values when true, the
// start values when false. The other end follows by the same offset.
void reanchorList(Json& list, const char* name, bool endMode, const std::string& owner, Context& ctx,
                  std::vector<TweenReanchor::Shift>& shifts) {
  if (!list.is_array()) throw engine::LoadError(ctx.file + ": " + owner + ": MagicUIElement." + name + ": expected a list");
  for (size_t i = 0; i < list.size(); ++i) {
    Json& record = list[i];
    const std::string where = owner + ": MagicUIElement." + name + "[" + std::to_string(i) + "]";
    if (!record.is_object()) throw engine::LoadError(ctx.file + ": " + where + ": expected an object");
    const auto target = record.find("TargetRectTransform");
    // A record without a target is only skipped with a warning, whereas a path that leads to no
    // node throws below and stops the whole run before anything is written.
    if (target == record.end() || !target->is_string()) {
      engine::Log::warning(ctx.file, ": ", where, ": no TargetRectTransform, left as it is");
      continue;
    }
    const auto found = ctx.anchored.find(target->get<std::string>());
    if (found == ctx.anchored.end())
      throw engine::LoadError(ctx.file + ": " + where + ".TargetRectTransform: no node at " + target->dump());
    // Depth is left out of the target position, so a pinned end with z 5 is shifted by -5 in z
    // even when x and y already match.
    const Vec p{found->second.x, found->second.y, 0};
    Vec start = readVec(record.contains("moveStart") ? &record["moveStart"] : nullptr, where + ".moveStart", ctx);
    Vec end = readVec(record.contains("moveEnd") ? &record["moveEnd"] : nullptr, where + ".moveEnd", ctx);
    const Vec anchor = endMode ? end : start;
    // With endMode, a move from (0, -500) to (0, 0) and a target at (0, 40), dy is 40: the record
    // becomes (0, -460) to (0, 40).
    const double dx = p.x - anchor.x, dy = p.y - anchor.y, dz = p.z - anchor.z;
    // The squared length is compared, so a shift shorter than 0.00001 counts as already in place.
    // This keeps a repeated run from reporting and rewriting records over rounding noise.
    if (dx * dx + dy * dy + dz * dz < 1e-10) continue;
    start = {start.x + dx, start.y + dy, start.z + dz};
    end = {end.x + dx, end.y + dy, end.z + dz};
    record["moveStart"] = vecJson(start);
    record["moveEnd"] = vecJson(end);
    if (endMode) engine::Log::info("!");
    shifts.push_back({where, static_cast<float>(dx), static_cast<float>(dy)});
  }
}

// Builds paths by the same rule as collect, so the owner named in errors and shifts is a path that
// the map also uses.
void walk(Json& nodes, const std::string& parent, Context& ctx, std::vector<TweenReanchor::Shift>& shifts) {
  if (!nodes.is_array()) return;
  for (auto& n : nodes) {
    if (!n.is_object() || !n.contains("name") || !n["name"].is_string()) continue;
    const std::string path = parent + "/" + n["name"].get<std::string>();
    if (n.contains("components") && n["components"].is_array()) {
      for (auto& c : n["components"]) {
        if (!c.is_object() || c.value("type", "") != "MagicUIElement" || !c.contains("fields")) continue;
        Json& fields = c["fields"];
        // A missing flag counts as false: only elements that ask for it are changed.
        if (!fields.is_object() || !fields.value("AutomaticChangeTween", false)) continue;
        // Shows end where the element stands; the other lists start there.
        if (fields.contains("showTweens")) reanchorList(fields["showTweens"], "showTweens", true, path, ctx, shifts);
        for (const char* list : {"hideTweens", "idleTweens", "eventTweens"})
          if (fields.contains(list)) reanchorList(fields[list], list, false, path, ctx, shifts);
      }
    }
    if (n.contains("children")) walk(n["children"], path, ctx, shifts);
  }
}

}  // namespace

namespace {

// shown serves messages and the names of the backup and temporary files; text keeps the original
// bytes so that writeDocument can tell whether the file ended in a newline.
struct Document {
  std::string shown;
  std::string text;
  Json doc;
};

Document readDocument(const std::filesystem::path& file) {
  Document d{file.string(), {}, {}};
  engine::DataFile::read(file, d.shown);  // the same checks as loading: size, depth, syntax, duplicates
  std::ifstream in(file, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  d.text = buffer.str();
  // This second parse goes into ordered_json, whose objects keep their keys in file order; a plain
  // json object would sort them on writing.
  d.doc = Json::parse(d.text);
  if (!d.doc.is_object() || !d.doc.contains("nodes")) throw engine::LoadError(d.shown + ": expected {\"nodes\": [...]}");
  return d;
}

void writeDocument(const std::filesystem::path& file, const Document& d) {
  std::error_code ec;
  // The backup comes first, and a failure here stops the write. An older backup is overwritten, so
  // it holds the state before the latest change only.
  std::filesystem::copy_file(file, d.shown + ".bak", std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) throw engine::LoadError(d.shown + ".bak: cannot write the backup: " + ec.message());
  // Indents by one space, keeps non-ASCII characters unescaped and throws on invalid UTF-8 rather
  // than replacing it.
  std::string out = d.doc.dump(1, ' ', false, Json::error_handler_t::strict);
  if (d.text.ends_with('\n')) out += '\n';
  const std::string temporary = d.shown + ".tmp";
  {
    // The enclosing block closes the stream, which flushes the temporary file before it is
    // renamed.
    std::ofstream o(temporary, std::ios::binary | std::ios::trunc);
    o << out;
    if (!o) throw engine::LoadError(temporary + ": cannot write");
  }
  // The scene file is not touched until this rename; if it fails, the scene stays as it was and
  // the temporary remains beside it.
  std::filesystem::rename(temporary, file, ec);
  if (ec) throw engine::LoadError(d.shown + ": cannot replace: " + ec.message());
}

// The node at `path` and its ancestors, outermost first; empty when there is none.
std::vector<Json*> chainTo(Json& nodes, const std::string& path) {
  // The pointers lead into the document itself, so edits through them change it, and they hold
  // only while the node arrays are not resized.
  std::vector<Json*> chain;
  Json* level = &nodes;
  // Starts behind the leading slash. For "/Canvas/Menu" the first pass takes "Canvas" and moves to
  // 8, the second takes "Menu" and moves to 13, past the length of 12. A path without the leading
  // slash never enters the loop and gives an empty chain.
  size_t from = 1;
  while (from <= path.size() && path[0] == '/') {
    const size_t to = std::min(path.find('/', from), path.size());
    const std::string name = path.substr(from, to - from);
    Json* found = nullptr;
    if (level && level->is_array())
      for (auto& n : *level)
        if (n.is_object() && n.value("name", "") == name) found = &n;
    if (!found) return {};
    chain.push_back(found);
    level = found->contains("children") ? &(*found)["children"] : nullptr;
    from = to + 1;
  }
  return chain;
}

// Null covers both a node without a component list and one without a match: capture makes it an
// error for the element, alphaOf falls back to 1.
Json* componentOf(Json& node, const std::string& type) {
  if (!node.contains("components") || !node["components"].is_array()) return nullptr;
  for (auto& c : node["components"])
    if (c.is_object() && c.value("type", "") == type) return &c;
  return nullptr;
}

// The alpha of the colour the file gives the component (1 when it sets none).
float alphaOf(Json* component, const std::string& where, const std::string& file) {
  if (!component || !component->contains("fields") || !(*component)["fields"].contains("color")) return 1;
  engine::Color c;
  // FieldValue is given a plain nlohmann::json, a different type from the ordered one used here,
  // hence the detour through text.
  if (!engine::FieldValue<engine::Color>::read(nlohmann::json::parse((*component)["fields"]["color"].dump()), c))
    throw engine::LoadError(file + ": " + where + ".color: expected " + engine::FieldValue<engine::Color>::expected);
  return c.a;
}

}  // namespace

std::vector<TweenReanchor::Shift> TweenReanchor::run(const std::filesystem::path& file) {
  Document d = readDocument(file);
  Context ctx{d.shown, {}};
  collect(d.doc["nodes"], "", ctx);
  std::vector<Shift> shifts;
  walk(d.doc["nodes"], "", ctx, shifts);
  // The list of shifts doubles as the change flag: when it is empty, neither the scene nor its
  // backup is written.
  if (!shifts.empty()) writeDocument(file, d);
  return shifts;
}

TweenReanchor::Capture TweenReanchor::capture(const std::filesystem::path& file, const std::string& element, bool start) {
  Document d = readDocument(file);
  Context ctx{d.shown, {}};
  const std::vector<Json*> owner = chainTo(d.doc["nodes"], element);
  if (owner.empty()) throw engine::LoadError(d.shown + ": no node at \"" + element + "\"");
  Json* magic = componentOf(*owner.back(), "MagicUIElement");
  if (!magic || !magic->contains("fields") || !(*magic)["fields"].is_object())
    throw engine::LoadError(d.shown + ": " + element + ": no MagicUIElement with fields");
  Json& fields = (*magic)["fields"];
  // Absent fields fall back to Show and index 0, the defaults that MagicUIElement itself declares.
  const std::string category = fields.value("CategorieTarget", std::string("Show"));
  Categorie cat{};
  if (!engine::FieldValue<Categorie>::read(nlohmann::json(category), cat))
    throw engine::LoadError(d.shown + ": " + element + ": MagicUIElement.CategorieTarget: expected " +
                            engine::FieldValue<Categorie>::expected);
  // The field name is the category name with a small first letter: "Show" gives "showTweens".
  const std::string listName = std::string(1, static_cast<char>(std::tolower(categorieName(cat)[0]))) +
                               std::string(categorieName(cat).substr(1)) + "Tweens";
  const long index = fields.value("targetTweenId", 0L);
  Json* list = fields.contains(listName) ? &fields[listName] : nullptr;
  const std::string where = element + ": MagicUIElement." + listName + "[" + std::to_string(index) + "]";
  if (!list || !list->is_array() || index < 0 || static_cast<size_t>(index) >= list->size() || !(*list)[index].is_object())
    throw engine::LoadError(d.shown + ": " + where + ": no such record (targetTweenId and CategorieTarget name it)");
  Json& record = (*list)[static_cast<size_t>(index)];
  // Kept so that the edited record can be compared with its former state at the end.
  const Json before = record;

  // An empty chain means that the record names no such target, which the caller may accept; a path
  // that is given but leads nowhere throws.
  auto targetChain = [&](const char* field) -> std::vector<Json*> {
    if (!record.contains(field) || !record[field].is_string()) return {};
    std::vector<Json*> chain = chainTo(d.doc["nodes"], record[field].get<std::string>());
    if (chain.empty()) throw engine::LoadError(d.shown + ": " + where + "." + field + ": no node at " + record[field].dump());
    return chain;
  };
  const std::vector<Json*> target = targetChain("TargetRectTransform");
  if (target.empty()) throw engine::LoadError(d.shown + ": " + where + ": the capture needs TargetRectTransform");
  const Json& node = *target.back();
  const std::string targetPath = record["TargetRectTransform"].get<std::string>();
  Vec position;
  if (node.contains("rect") && node["rect"].is_object() && node["rect"].contains("anchoredPosition"))
    position = readVec(&node["rect"]["anchoredPosition"], targetPath + ": rect.anchoredPosition", ctx);
  engine::Quat world{1, 0, 0, 0};
  // The chain runs from the outermost ancestor to the target, and each local rotation is
  // multiplied on the right. Quaternion products depend on order, so reversing it would give
  // another result. A parent turned 30 about z with a child turned 15 gives 45. Position and
  // scale, by contrast, come from the target alone.
  for (const Json* n : target) {
    const Vec e = readVec(n->contains("rotation") ? &(*n)["rotation"] : nullptr, targetPath + ": rotation", ctx);
    world = world * engine::quatFromEuler({static_cast<float>(e.x), static_cast<float>(e.y), static_cast<float>(e.z)});
  }
  const engine::Vec3 euler = engine::eulerFromQuat(world);
  // Tested here because readVec would turn a missing scale into zeros, while an unset scale has to
  // count as 1.
  Vec scale{1, 1, 1};
  if (node.contains("scale")) scale = readVec(&node["scale"], targetPath + ": scale", ctx);

  // Selects the half to overwrite: with start set, moveStart, rotationStart, scaleStart and
  // FadeStart change and the End values stay.
  const char* suffix = start ? "Start" : "End";
  record[std::string("move") + suffix] = vecJson({position.x, position.y, 0});
  // The angles have been through floats and quaternions, so 45 may come back as 44.99999; tidy
  // makes it 45 again and number writes it without a fraction.
  record[std::string("rotation") + suffix] = vecJson({tidy(euler.x), tidy(euler.y), tidy(euler.z)});
  record[std::string("scale") + suffix] = vecJson(scale);
  // Each colour target present overwrites the alpha: the last one wins.
  const std::pair<const char*, const char*> colourTargets[] = {
      {"targetImage", "Image"}, {"TargetText", "Text"}, {"TargetTextMesh", "TextLabel3D"}};
  for (const auto& [field, type] : colourTargets) {
    const std::vector<Json*> chain = targetChain(field);
    if (chain.empty()) continue;
    const std::string at = record[field].get<std::string>() + ": " + type;
    record[std::string("Fade") + suffix] = number(tidy(alphaOf(componentOf(*chain.back(), type), at, d.shown)));
  }
  // This compares JSON values: 1.0 rewritten as 1 is no change, but a two-number vector that
  // gained a z is one.
  const bool changed = record != before;
  if (changed) writeDocument(file, d);
  return {where, changed};
}
