#include "tween/TweenReanchor.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/DataFile.h"
#include "engine/data/LoadError.h"

namespace {

using Json = nlohmann::ordered_json;

struct Vec {
  double x = 0, y = 0, z = 0;
};

struct Context {
  std::string file;
  std::map<std::string, Vec> anchored;  // node path -> anchored position in the file
};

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
  const double rounded = std::round(v);
  if (std::abs(v - rounded) < 1e-9 && std::abs(rounded) < 1e9) return static_cast<long long>(rounded);
  return v;
}

Json vecJson(const Vec& v) { return Json::array({number(v.x), number(v.y), number(v.z)}); }

void collect(const Json& nodes, const std::string& parent, Context& ctx) {
  if (!nodes.is_array()) return;
  for (const auto& n : nodes) {
    if (!n.is_object() || !n.contains("name") || !n["name"].is_string()) continue;
    const std::string path = parent + "/" + n["name"].get<std::string>();
    Vec p;
    if (n.contains("rect") && n["rect"].is_object() && n["rect"].contains("anchoredPosition"))
      p = readVec(&n["rect"]["anchoredPosition"], path + ": rect.anchoredPosition", ctx);
    ctx.anchored[path] = p;
    if (n.contains("children")) collect(n["children"], path, ctx);
  }
}

void reanchorList(Json& list, const char* name, bool endMode, const std::string& owner, Context& ctx,
                  std::vector<TweenReanchor::Shift>& shifts) {
  if (!list.is_array()) throw engine::LoadError(ctx.file + ": " + owner + ": MagicUIElement." + name + ": expected a list");
  for (size_t i = 0; i < list.size(); ++i) {
    Json& record = list[i];
    const std::string where = owner + ": MagicUIElement." + name + "[" + std::to_string(i) + "]";
    if (!record.is_object()) throw engine::LoadError(ctx.file + ": " + where + ": expected an object");
    const auto target = record.find("TargetRectTransform");
    if (target == record.end() || !target->is_string()) {
      engine::Log::warning(ctx.file, ": ", where, ": no TargetRectTransform, left as it is");
      continue;
    }
    const auto found = ctx.anchored.find(target->get<std::string>());
    if (found == ctx.anchored.end())
      throw engine::LoadError(ctx.file + ": " + where + ".TargetRectTransform: no node at " + target->dump());
    const Vec p{found->second.x, found->second.y, 0};
    Vec start = readVec(record.contains("moveStart") ? &record["moveStart"] : nullptr, where + ".moveStart", ctx);
    Vec end = readVec(record.contains("moveEnd") ? &record["moveEnd"] : nullptr, where + ".moveEnd", ctx);
    const Vec anchor = endMode ? end : start;
    const double dx = p.x - anchor.x, dy = p.y - anchor.y, dz = p.z - anchor.z;
    if (dx * dx + dy * dy + dz * dz < 1e-10) continue;
    start = {start.x + dx, start.y + dy, start.z + dz};
    end = {end.x + dx, end.y + dy, end.z + dz};
    record["moveStart"] = vecJson(start);
    record["moveEnd"] = vecJson(end);
    if (endMode) engine::Log::info("!");
    shifts.push_back({where, static_cast<float>(dx), static_cast<float>(dy)});
  }
}

void walk(Json& nodes, const std::string& parent, Context& ctx, std::vector<TweenReanchor::Shift>& shifts) {
  if (!nodes.is_array()) return;
  for (auto& n : nodes) {
    if (!n.is_object() || !n.contains("name") || !n["name"].is_string()) continue;
    const std::string path = parent + "/" + n["name"].get<std::string>();
    if (n.contains("components") && n["components"].is_array()) {
      for (auto& c : n["components"]) {
        if (!c.is_object() || c.value("type", "") != "MagicUIElement" || !c.contains("fields")) continue;
        Json& fields = c["fields"];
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

std::vector<TweenReanchor::Shift> TweenReanchor::run(const std::filesystem::path& file) {
  const std::string shown = file.string();
  engine::DataFile::read(file, shown);  // the same checks as loading: size, depth, syntax, duplicates
  std::ifstream in(file, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  Json doc = Json::parse(text);
  if (!doc.is_object() || !doc.contains("nodes")) throw engine::LoadError(shown + ": expected {\"nodes\": [...]}");

  Context ctx{shown, {}};
  collect(doc["nodes"], "", ctx);
  std::vector<Shift> shifts;
  walk(doc["nodes"], "", ctx, shifts);
  if (shifts.empty()) return shifts;

  std::error_code ec;
  std::filesystem::copy_file(file, shown + ".bak", std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) throw engine::LoadError(shown + ".bak: cannot write the backup: " + ec.message());
  std::string out = doc.dump(1, ' ', false, Json::error_handler_t::strict);
  if (text.ends_with('\n')) out += '\n';
  const std::string temporary = shown + ".tmp";
  {
    std::ofstream o(temporary, std::ios::binary | std::ios::trunc);
    o << out;
    if (!o) throw engine::LoadError(temporary + ": cannot write");
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) throw engine::LoadError(shown + ": cannot replace: " + ec.message());
  return shifts;
}
