/*
 * Plays bot matches headless in several worker processes and gathers them into one file and one
 * report. runBalance() expands the options with plan() and forks the workers; each runs
 * playCareer() on its slice of the careers and sends every record as a text line down its own
 * pipe. The parent polls the pipes, copies whole lines to the output file and parses them until
 * all pipes have closed, then collects the exit codes, prints the table and draws the charts.
 * After the fork the processes share no memory, so results travel only through the pipes.
 */
#include "app/BalanceRunner.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "app/AutoPlayer.h"
#include "app/BalanceReport.h"
#include "app/BotSkill.h"
#include "app/GameSession.h"
#include "arena/LevelManager.h"
#include "arena/Multiplicator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/store/SqliteStore.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "shooters/Player.h"
#include "ui/MenuManager.h"

namespace app {

namespace {

// Game time advances by this fixed step per frame whatever the real speed, so 60 frames make one
// game second.
constexpr float kFrameTime = 1.0f / 60.0f;
// Game time off the match (menus, end screens) after which a career is taken as stuck.
constexpr double kStuckSeconds = 120;

bool visible(const engine::Ref<engine::Node>& n) { return n && n->activeInHierarchy(); }

// The career length for a cohort: the adaptive opponent needs 100 matches to show where the
// rating settles; a level band is sampled by short careers.
int careerLength(const std::string& cohort, bool fromBand) {
  // Tested first, so the adaptive cohort keeps its 100 matches even when a level band is given.
  if (cohort == "03") return 100;
  return fromBand ? 10 : 40;
}

// write() may take fewer bytes than asked, so the loop carries on from where the last call
// stopped.
void writeAll(int fd, const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n <= 0) return;
    p += n;
    left -= static_cast<size_t>(n);
  }
}

}  // namespace

std::vector<BalanceCareer> BalanceRunner::plan(const Options& options) {
  // An empty option stands for the whole set: all skill names here, both cohorts below.
  const std::vector<std::string> skills =
      options.skill.empty() ? BotSkill::names() : std::vector<std::string>{options.skill};
  const std::vector<std::string> cohorts =
      options.cohort.empty() ? std::vector<std::string>{"00", "03"} : std::vector<std::string>{options.cohort};
  const std::uint64_t firstSeed = options.seed.value_or(1);
  std::vector<BalanceCareer> careers;
  for (const std::string& skill : skills)
    for (const std::string& cohort : cohorts) {
      const int length = careerLength(cohort, options.levels.has_value());
      // Seeds restart for each skill and cohort, so every combination plays the same seeds and can
      // be compared.
      std::uint64_t seed = firstSeed;
      for (std::uint64_t left = options.matches; left > 0; ++seed) {
        // The last career takes what is left: 250 matches at length 100 become 100, 100 and 50, on
        // three consecutive seeds. As n never exceeds left, the unsigned count cannot wrap.
        const int n = static_cast<int>(std::min<std::uint64_t>(left, static_cast<std::uint64_t>(length)));
        careers.push_back({skill, cohort, seed, n, options.levels});
        left -= static_cast<std::uint64_t>(n);
      }
    }
  return careers;
}

void BalanceRunner::playCareer(const BalanceCareer& career, const std::filesystem::path& saves,
                               const std::function<void(const MatchRecord&)>& emit) {
  // Clears whatever an earlier career left there, so that no progress carries over.
  std::filesystem::remove_all(saves);
  std::filesystem::create_directories(saves);
  int startLevel = 1;
  // The level must be in the store before the session below is built on the same folder. The draw
  // is seeded by the career, so a repeat starts at the same level. Starting at level 5 later adds
  // four wins' worth of coins.
  if (career.levels) {
    engine::Random pick(static_cast<std::uint32_t>(career.seed));
    startLevel = pick.range(career.levels->first, career.levels->second + 1);
    // The rating of a new save follows its level.
    engine::SqliteStore::openInFolder(saves)->setInt("Level", startLevel);
  }
  Options o;
  o.headless = true;
  o.autoplay = true;
  o.autoplaySkill = career.skill;
  o.seed = career.seed;
  o.cohort = career.cohort;
  o.dataDir = saves.string();
  o.scene = "game";  // straight into the game: the loading screen plays no part in a match
  o.noAds = true;    // the game scene runs without the advert screens, so no offer could be earned
  GameSession session(o);
  session.scene().setDrawn(false);  // a worker takes no picture
  // The instance is looked up only after the session has been built.
  GameManager* gm = GameManager::instance.get();
  if (!gm || !session.bot()) throw std::runtime_error("the game scene has no game manager");
  // A player who got this far has the coins of the wins on the way (spent on ball levels when
  // the skill buys them).
  if (startLevel > 1) gm->ChangeMonay(gm->prefScript->winGains * (startLevel - 1));

  MatchRecord current;
  // on marks a match under way; pending marks one that has ended but whose coins are not yet
  // known. offMatch adds up the game seconds since the last match was on.
  bool on = false, pending = false;
  int coinsAtStart = 0, shotsAtStart = 0, played = 0;
  double offMatch = 0;
  while (played < career.matches) {
    session.scene().runFrame(kFrameTime);
    // Looked up again after every frame, since the frame may have taken the manager away.
    gm = GameManager::instance.get();
    if (!gm) throw std::runtime_error("the game manager went away during a match");
    const LevelManager& level = *gm->levelManager;
    // Catches the frame on which the match starts. Coins and shots run on over the whole session,
    // so their values are kept here and subtracted later.
    if (gm->gameOn && !on) {
      on = true;
      offMatch = 0;
      current = MatchRecord{};
      current.seed = career.seed;
      current.cohort = career.cohort;
      current.skill = career.skill;
      current.match = played + 1;
      current.level = gm->level;
      current.ratingBefore = gm->elo;
      coinsAtStart = gm->monay;
      shotsAtStart = session.bot()->shots();
    }
    if (on) {
      // Peaks have to be sampled every frame, as the counts at the end of a match do not show
      // them.
      current.peakBallsPlayer = std::max(current.peakBallsPlayer, level.playerScript->activeBalls);
      current.peakBallsIA = std::max(current.peakBallsIA, level.iaScript->activeBalls);
      for (const engine::Ref<Multiplicator>& gate : level.playerScript->multiplicatorOnSide)
        if (gate) current.bestTier = std::max(current.bestTier, gate->id);
      const bool ended = !gm->gameOn;
      // Requires the match to be still on, so ended and tooLong can never both hold.
      const bool tooLong = gm->gameOn && gm->gameTime > kMatchLimitSeconds;
      if (ended || tooLong) {
        on = false;
        // A win is a match that ended without the lose screen showing on this same frame; a match
        // cut off by the limit is never a win.
        current.won = ended && !visible(gm->menuScript->loseMenu);
        current.timedOut = tooLong;
        current.seconds = gm->gameTime;
        current.ratingAfter = gm->elo;
        current.lastChance = gm->freezeRVShowed;
        current.shots = session.bot()->shots() - shotsAtStart;
        // The record is held back until the main screen returns, because coins can still change on
        // the end screens.
        pending = true;
        if (tooLong) {
          // The match cannot be left halfway: the career ends here.
          emit(current);
          return;
        }
      }
    } else if (pending && visible(gm->menuScript->mainMenu)) {
      // Back on the main screen, before the next purchase: the match's coins are all in.
      current.coins = gm->monay - coinsAtStart;
      // The match counts as played only here, so the last match of a career also gets its coins
      // before the loop ends.
      emit(current);
      pending = false;
      ++played;
    } else if ((offMatch += kFrameTime) > kStuckSeconds) {
      // Reached after 120 game seconds off the match, some 7200 frames. The count restarts only
      // when a match starts, so end screens and main screen share one allowance.
      const MenuManager& menu = *gm->menuScript;
      std::string shown;
      for (const auto& [name, node] : {std::pair{"main", menu.mainMenu}, {"game", menu.gameMenu}, {"win", menu.winMenu},
                                       {"lose", menu.loseMenu}, {"settings", menu.settingMenu}})
        if (visible(node)) shown += std::string(" ") + name;
      throw std::runtime_error("the bot stayed off the match for " + std::to_string(static_cast<int>(kStuckSeconds)) +
                               " s after match " + std::to_string(played) + " (level " + std::to_string(gm->level) +
                               ", screens shown:" + (shown.empty() ? std::string(" none") : shown) + ")");
    }
  }
}

int runBalance(const Options& options) {
  const std::vector<BalanceCareer> careers = BalanceRunner::plan(options);
  long total = 0;
  for (const BalanceCareer& c : careers) total += c.matches;
  // Opened before any worker starts, so a bad path fails at once and not after the matches are
  // played.
  std::ofstream out(options.out, std::ios::trunc);
  if (!out) {
    std::fprintf(stderr, "tugshot: --out %s: cannot write the file\n", options.out.c_str());
    return 1;
  }
  // The process id keeps the saves of two runs at the same time apart.
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("tugshot-balance-" + std::to_string(::getpid()));
  // No more workers than careers, and at least one: 8 jobs for 3 careers make 3 workers.
  const int jobs = std::max(1, std::min(options.jobs, static_cast<int>(careers.size())));
  std::printf("tugshot: balance: %ld matches in %zu careers, %d worker%s\n", total, careers.size(), jobs,
              jobs == 1 ? "" : "s");
  // fork() copies unwritten stdio buffers into the child, which could then print the same text a
  // second time.
  std::fflush(stdout);
  std::fflush(stderr);

  // partial holds the bytes received after the last complete line.
  struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string partial;
  };
  std::vector<Worker> workers(static_cast<size_t>(jobs));
  for (int w = 0; w < jobs; ++w) {
    int fds[2];
    if (::pipe(fds) != 0) {
      std::perror("tugshot: balance: pipe");
      return 1;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
      std::perror("tugshot: balance: fork");
      return 1;
    }
    if (pid == 0) {
      // A worker: its share of the careers, one line per match on the pipe.
      ::close(fds[0]);
      // The child inherits the read ends of the workers started before it and has no use for them.
      for (const Worker& other : workers)
        if (other.fd >= 0) ::close(other.fd);
      engine::Log::setThreshold(engine::Log::Level::Error);
      int rc = 0;
      // Careers are dealt out in turn, with no coordination needed: of 3 workers, number 1 plays
      // careers 1, 4, 7 and so on.
      for (size_t i = static_cast<size_t>(w); i < careers.size(); i += static_cast<size_t>(jobs)) {
        // A failure ends only this career; its finished matches have already been sent, and the
        // worker goes on to the next with its exit code set to 1.
        try {
          BalanceRunner::playCareer(careers[i], scratch / ("career-" + std::to_string(i)),
                                    [&](const MatchRecord& r) { writeAll(fds[1], r.toLine() + "\n"); });
        } catch (const std::exception& e) {
          std::fprintf(stderr, "\ntugshot: balance: %s career, cohort %s, seed %llu: %s\n", careers[i].skill.c_str(),
                       careers[i].cohort.c_str(), static_cast<unsigned long long>(careers[i].seed), e.what());
          rc = 1;
        }
        // With an error code, a failed clean-up does not throw.
        std::error_code ec;
        std::filesystem::remove_all(scratch / ("career-" + std::to_string(i)), ec);
      }
      ::close(fds[1]);
      // _exit() skips the stdio flush and the destructors of state copied from the parent, so
      // stderr is flushed by hand.
      std::fflush(stderr);
      ::_exit(rc);
    }
    ::close(fds[1]);
    // The parent has just closed its write end, so the worker holds the only one and its exit
    // reads as end of file. Were a copy left open, the loop below would keep waiting; closing it
    // before the next fork also keeps it out of later workers.
    workers[static_cast<size_t>(w)] = {pid, fds[0], {}};
  }

  std::vector<MatchRecord> records;
  const auto started = std::chrono::steady_clock::now();
  // Set ten seconds back so that the first pass already shows a progress line.
  auto lastShown = started - std::chrono::seconds(10);
  // A terminal sees one line redrawn twice a second; a file or pipe a line every 10 s.
  const bool terminal = ::isatty(STDERR_FILENO) != 0;
  const auto every = terminal ? std::chrono::milliseconds(500) : std::chrono::milliseconds(10000);
  int open = jobs;
  while (open > 0) {
    // Rebuilt on each pass from the pipes still open. The wait is capped at half a second so that
    // progress is shown even when no match finishes.
    std::vector<pollfd> fds;
    for (const Worker& w : workers)
      if (w.fd >= 0) fds.push_back({w.fd, POLLIN, 0});
    ::poll(fds.data(), fds.size(), 500);
    for (Worker& w : workers) {
      if (w.fd < 0) continue;
      // Asks each pipe again without waiting, so that read() cannot block on a quiet worker. A
      // closed pipe also counts as ready, and its read then returns 0.
      pollfd probe{w.fd, POLLIN, 0};
      if (::poll(&probe, 1, 0) <= 0) continue;
      char buffer[8192];
      const ssize_t n = ::read(w.fd, buffer, sizeof buffer);
      if (n <= 0) {
        ::close(w.fd);
        w.fd = -1;
        --open;
        continue;
      }
      w.partial.append(buffer, static_cast<size_t>(n));
      // A read can end in the middle of a line or hold several: "ab\ncd" yields "ab" and keeps
      // "cd" until the rest arrives.
      for (size_t end; (end = w.partial.find('\n')) != std::string::npos;) {
        const std::string line = w.partial.substr(0, end);
        w.partial.erase(0, end + 1);
        // Lines are written as they arrive, so careers of different workers interleave; each
        // record carries its own skill, cohort, seed and match number.
        out << line << '\n';
        records.push_back(MatchRecord::fromLine(line));
      }
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - lastShown >= every || open == 0) {
      lastShown = now;
      const double elapsed = std::chrono::duration<double>(now - started).count();
      std::fprintf(stderr, "%stugshot: balance: %zu/%ld matches, %.0f s%s", terminal ? "\r" : "", records.size(), total,
                   elapsed, terminal ? "" : "\n");
      std::fflush(stderr);
    }
  }
  if (terminal) std::fprintf(stderr, "\n");
  int failed = 0;
  for (const Worker& w : workers) {
    int status = 0;
    ::waitpid(w.pid, &status, 0);
    // A worker killed by a signal counts as failed, just like one with a non-zero exit code.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
  }
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
  out.close();

  // The records are moved into the report, so the count printed at the end has to come from there.
  const BalanceReport report(std::move(records));
  std::printf("%s", report.table().c_str());
  std::string stem = options.out;
  // Drops the extension only if the last dot is in the file name: "runs/a.txt" gives "runs/a",
  // while "runs/v2.0/a" stays whole.
  if (const auto dot = stem.rfind('.'); dot != std::string::npos && stem.find('/', dot) == std::string::npos)
    stem.erase(dot);
  std::string message;
  // Missing charts do not change the exit code; the table and the match file stand without them.
  if (report.drawCharts(stem, message)) std::printf("tugshot: balance: charts %s\n", message.c_str());
  else std::fprintf(stderr, "tugshot: balance: no charts: %s\n", message.c_str());
  std::printf("tugshot: balance: %zu matches written to %s\n", report.records().size(), options.out.c_str());
  if (failed > 0) {
    std::fprintf(stderr, "tugshot: balance: %d worker%s failed (see above)\n", failed, failed == 1 ? "" : "s");
    return 1;
  }
  return 0;
}

}  // namespace app
