// libFuzzer target over the game's data: each input is one byte choosing a target and the
// target's new JSON text. A target is a small file (sdk.json, materials.json, gradients.json) or
// one node of the game scene (a top-level node, or a child of one too large to mutate whole),
// put in place of the shipped node in a scene parsed once. The change is checked exactly as
// `tugshot --validate` checks its file; when a changed scene or sdk.json passes, the game scene
// is loaded and played for a second, which must never crash, hang or run out of memory.
//
// Built by the fuzz preset (clang, -fsanitize=fuzzer,address,undefined); scripts/fuzz-data
// writes the seeds (TUGSHOT_FUZZ_SEEDS=DIR: one file per target, the shipped text) and runs it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryStore.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/DataFile.h"
#include "engine/render/GradientLibrary.h"
#include "engine/render/MaterialLibrary.h"
#include "game/GameContent.h"
#include "monetisation/KelpraManager.h"
#include "monetisation/LocalPublisherSdk.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A scene node over this many bytes (compact) is mutated one child at a time.
constexpr std::size_t kLargeNode = 16 * 1024;

enum class Kind { Sdk, Materials, Gradients, SceneNode };

struct Target {
  Kind kind;
  std::string name;     // the file, or the node's path in the scene
  json* node = nullptr;  // a scene node's place in the shipped scene
};

fs::path shippedData() { return app::GameSession::findDataRoot(); }

struct Shipped {
  GameContent content{shippedData()};
  json scene = engine::DataFile::read(shippedData() / GameContent::kGameScene, GameContent::kGameScene);
  std::vector<Target> targets;
  // The shipped forms the other inputs play with.
  engine::ParsedFile parsedScene = content.parseGameScene(scene);
  monetisation::LocalSdkSettings sdk = monetisation::LocalSdkSettings::load(shippedData() / "sdk.json");
  // sdk.json is read by its loader from a file: the input goes to a private one.
  fs::path sdkFile;

  Shipped() {
    targets.push_back({Kind::Sdk, "sdk.json"});
    targets.push_back({Kind::Materials, "materials.json"});
    targets.push_back({Kind::Gradients, "gradients.json"});
    for (json& node : scene["nodes"]) {
      if (node.dump().size() <= kLargeNode || !node.contains("children")) {
        targets.push_back({Kind::SceneNode, "/" + node.value("name", ""), &node});
        continue;
      }
      for (json& child : node["children"])
        targets.push_back({Kind::SceneNode, "/" + node.value("name", "") + "/" + child.value("name", ""), &child});
    }
    std::string pattern = (fs::temp_directory_path() / "tugshot-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    sdkFile = fs::path(pattern) / "sdk.json";
  }

  // The shipped text of a target, as its seed.
  std::string seed(const Target& target) const {
    if (target.node) return target.node->dump(1);
    std::ifstream in(shippedData() / target.name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

Shipped& shipped() {
  static Shipped s;
  return s;
}

void writeText(const fs::path& file, std::string_view text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Plays a second of the game scene with these SDK settings: anything thrown here is a finding.
void play(const monetisation::LocalSdkSettings& sdk, const engine::ParsedFile& gameScene) {
  KelpraManager::setSdk(std::make_shared<monetisation::LocalPublisherSdk>(sdk, fs::path()));
  {
    engine::Scene scene("GameScene");
    scene.setStore(std::make_shared<engine::MemoryStore>());
    shipped().content.loadGameScene(scene, gameScene);
    for (int frame = 0; frame < 60; ++frame) scene.runFrame(1.0f / 60.0f);
  }
  KelpraManager::setSdk(nullptr);
}

// Checks one input as `tugshot --validate` would check its file, and plays what passes.
void run(const Target& target, std::string_view text) {
  Shipped& s = shipped();
  switch (target.kind) {
    case Kind::Sdk: {
      writeText(s.sdkFile, text);
      monetisation::LocalSdkSettings sdk;
      try {
        sdk = monetisation::LocalSdkSettings::load(s.sdkFile);
      } catch (const std::exception&) {
        return;
      }
      play(sdk, s.parsedScene);
      return;
    }
    case Kind::Materials:
    case Kind::Gradients: {
      // Loaded over a copy of the shipped assets, all or nothing, as the game's start-up does.
      engine::AssetRegistry assets = s.content.assets();
      try {
        const json doc = engine::DataFile::parse(text, target.name);
        if (target.kind == Kind::Materials) engine::MaterialLibrary::add(doc, target.name, assets);
        else engine::GradientLibrary::add(doc, target.name, assets);
      } catch (const std::exception&) {
      }
      return;
    }
    case Kind::SceneNode: {
      json node;
      try {
        node = engine::DataFile::parse(text, target.name);
      } catch (const std::exception&) {
        return;
      }
      // The changed node in the shipped scene's place for this input only.
      struct Swap {
        json& place;
        json& other;
        Swap(json& a, json& b) : place(a), other(b) { place.swap(other); }
        ~Swap() { place.swap(other); }
      } swap(*target.node, node);
      engine::ParsedFile parsed;
      try {
        parsed = s.content.parseGameScene(s.scene);
        s.content.validateGameScene(parsed);
      } catch (const std::exception&) {
        return;
      }
      play(s.sdk, parsed);
      return;
    }
  }
}

void writeSeeds(const fs::path& folder) {
  fs::create_directories(folder);
  const Shipped& s = shipped();
  for (std::size_t i = 0; i < s.targets.size(); ++i) {
    std::string text(1, static_cast<char>(i));
    text += s.seed(s.targets[i]);
    writeText(folder / ("seed-" + std::to_string(i)), text);
  }
  std::printf("%zu seeds in %s\n", s.targets.size(), folder.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::setThreshold(engine::Log::Level::Error);
  if (const char* seeds = std::getenv("TUGSHOT_FUZZ_SEEDS"); seeds && *seeds) {
    writeSeeds(seeds);
    std::exit(0);
  }
  shipped();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::vector<Target>& targets = shipped().targets;
  const Target& target = targets[data[0] % targets.size()];
  run(target, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  return 0;
}
