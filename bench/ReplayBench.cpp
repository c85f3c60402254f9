// Replay speed as a multiple of real time: a recorded five-minute bot run played back headless
// with every checkpoint checked (reading the file and loading the game are not timed). Recorded
// once by the benchmark itself.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "app/ReplayFile.h"
#include "app/ReplayPlayer.h"

namespace {

std::filesystem::path recordOnce(int seconds) {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "tugshot-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return std::filesystem::path(pattern);
  }();
  const std::filesystem::path file = dir / ("run-" + std::to_string(seconds) + ".replay");
  if (std::filesystem::exists(file)) return file;
  const app::ParsedOptions parsed = app::parseOptions(std::vector<std::string>{
      "--headless", "--autoplay", "--seed", "18", "--data-dir", dir.string(), "--record", file.string()});
  app::GameSession session(parsed.options);
  app::HeadlessRunner(session.stage(), parsed.options.frameTime, [&session](float dt) { session.runFrame(dt); })
      .runSeconds(seconds);
  return file;
}

void BM_Replay(benchmark::State& state) {
  const int seconds = static_cast<int>(state.range(0));
  const std::filesystem::path file = recordOnce(seconds);
  const app::ParsedOptions parsed = app::parseOptions(std::vector<std::string>{"--replay", file.string()});
  double played = 0, scenePlayed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto session = std::make_unique<app::GameSession>(parsed.options);
    app::ReplayPlayer player(session->scene(), *session->replay(), session->replayingSdk());
    state.ResumeTiming();
    player.run();
    state.PauseTiming();
    if (player.desync()) state.SkipWithError(player.desync()->c_str());
    // Every recorded frame is real time, covered ones too (an advert's frames replay without
    // running the game scene); the scene's own clock leaves those out.
    played += static_cast<double>(session->replay()->frameCount) * session->replay()->frameTime;
    scenePlayed += session->scene().time().realtimeSinceStartup();
    session.reset();
    state.ResumeTiming();
  }
  // Seconds of recorded run per second of replaying: the multiple of real time.
  state.counters["xRealTime"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
  // The same counting only the frames the game scene ran.
  state.counters["xSceneTime"] = benchmark::Counter(scenePlayed, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Replay)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
