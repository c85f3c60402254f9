// libFuzzer target over the game's data files: each input is one byte choosing a file and the
// file's new text. The file is checked exactly as `tugshot --validate` checks it; when it passes,
// the game scene is loaded and played for a second, which must never crash, hang or run out of
// memory. Built by the fuzz preset (clang, -fsanitize=fuzzer,address,undefined); scripts/fuzz-data
// seeds it with the shipped data and runs it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryStore.h"
#include "engine/core/Scene.h"
#include "game/GameContent.h"
#include "monetisation/KelpraManager.h"
#include "monetisation/LocalPublisherSdk.h"

namespace fs = std::filesystem;

namespace {

// The files an input can replace, by its first byte (modulo their number).
constexpr const char* kFiles[] = {"scenes/game.json", "sdk.json", "materials.json", "gradients.json"};

fs::path shippedData() { return app::GameSession::findDataRoot(); }

// A private copy of the data folder: the JSON files copied, the pictures and templates linked.
const fs::path& workRoot() {
  static const fs::path root = [] {
    std::string pattern = (fs::temp_directory_path() / "tugshot-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    const fs::path dir = pattern;
    const fs::path shipped = shippedData();
    fs::create_directories(dir / "scenes");
    for (const char* name : kFiles) fs::copy_file(shipped / name, dir / name);
    for (const char* name : {"sprites", "templates", "texts"}) fs::create_directory_symlink(shipped / name, dir / name);
    return dir;
  }();
  return root;
}

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeText(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

GameContent& sharedContent() {
  static GameContent content(workRoot());
  return content;
}

// Checks the changed file the way the program does; true when it passes.
bool validates(std::size_t which, const fs::path& root) {
  try {
    if (which >= 2) {
      // Materials and gradients are named by the scene and its templates: check it all, as
      // `tugshot --validate` does, on content read afresh.
      app::GameSession::validate(root);
    } else {
      // What GameSession::validate does, on content read once: its pictures and flags are fixed.
      monetisation::LocalSdkSettings::load(root / "sdk.json");
      sharedContent().validate();
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Plays a second of the game on data that passed: anything thrown here is a finding.
void play(std::size_t which, const fs::path& root) {
  monetisation::LocalSdkSettings sdk = monetisation::LocalSdkSettings::load(root / "sdk.json");
  KelpraManager::setSdk(std::make_shared<monetisation::LocalPublisherSdk>(sdk, fs::path()));
  {
    // Materials and gradients are read when the content is made: those need a fresh one.
    std::unique_ptr<GameContent> fresh = which >= 2 ? std::make_unique<GameContent>(root) : nullptr;
    GameContent& content = fresh ? *fresh : sharedContent();
    engine::Scene scene("GameScene");
    scene.setStore(std::make_shared<engine::MemoryStore>());
    content.loadGameScene(scene);
    for (int frame = 0; frame < 60; ++frame) scene.runFrame(1.0f / 60.0f);
  }
  KelpraManager::setSdk(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::setThreshold(engine::Log::Level::Error);
  sharedContent();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t which = data[0] % std::size(kFiles);
  const fs::path root = workRoot();
  const fs::path file = root / kFiles[which];
  const std::string original = readText(shippedData() / kFiles[which]);
  writeText(file, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  if (validates(which, root)) play(which, root);  // throws out of here, and libFuzzer reports it
  writeText(file, original);
  return 0;
}
