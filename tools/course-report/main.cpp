// The course report: plays every level section alone for an idle player, the novice bot and the
// expert bot over many seeds, then whole runs, all through brivolt-sim in parallel processes, and
// prints how each section and each pool fares. The three easier pools are played at levels across
// the shield's bands, since a first run can draw them anywhere.
//
//   brivolt-course-report [--short] [--seeds N] [--run-seeds N] [--jobs N] [--sim PATH] [--content DIR]
//
// --short (for CI): 3 seeds, the expert only, sections only; exits 1 naming every section the
// expert passes in none of its seeds.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/SectionFiles.h"
#include "platform/store/FileStore.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

struct Options {
  fs::path sim = BRIVOLT_SIM_EXE;
  fs::path content = BRIVOLT_CONTENT_DIR;
  int seeds = 20;
  int runSeeds = 30;
  int jobs = std::max(1u, std::thread::hardware_concurrency());
  bool shortForm = false;
};

const char* kUsage =
    "usage: brivolt-course-report [--short] [--seeds N] [--run-seeds N] [--jobs N] [--sim PATH] [--content DIR]\n";

// The longest whole run played, in simulated seconds (about 200 levels).
constexpr int kRunSecondsCap = 1800;
// Runs past the guide: the first four runs' intro is over.
constexpr int kGuideRuns = 4;

// A first run draws the three easier pools' sections at any level, from the opening shuffle on, and the
// shield's reach changes with the level (a fixed height to level 3, then wider bands up to level 17),
// so their seeds take turns over one level in each band. The other pools keep the sim's own level:
// where they join the course, always in the widest band.
const std::vector<int> kOpeningLevels = {2, 6, 10, 14, 20};

std::optional<int> levelFor(const std::string& pool, int seed) {
  if (pool != "veryEasy" && pool != "Easy" && pool != "Medium") return std::nullopt;
  return kOpeningLevels[(seed - 1) % kOpeningLevels.size()];
}

// ---- Processes ----

// Ctrl-C: start nothing new, let the runs under way end, and clean up.
volatile sig_atomic_t interrupted = 0;
void onInterrupt(int) { interrupted = 1; }

struct Job {
  std::vector<std::string> args;  // after the program
  int status = -1;
  json summary;  // the runner's --summary line
  std::string err;
};

// A scratch folder, removed at exit.
struct Scratch {
  fs::path path;
  Scratch() {
    std::string t = (fs::temp_directory_path() / "brivolt-course-XXXXXX").string();
    if (char* made = mkdtemp(t.data())) path = made;
  }
  ~Scratch() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

pid_t spawn(const fs::path& program, const std::vector<std::string>& args, const fs::path& out, const fs::path& err) {
  std::vector<std::string> all = {program.string()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

// Runs every job, at most `parallel` at a time, reporting progress on standard error.
void runAll(const Options& opt, std::vector<Job>& jobs, const fs::path& scratch, const std::string& what) {
  const auto began = Clock::now();
  auto lastReport = began;
  std::map<pid_t, size_t> running;
  size_t next = 0, done = 0;
  auto files = [&](size_t i) {
    return std::pair{scratch / ("job-" + std::to_string(i) + ".out"), scratch / ("job-" + std::to_string(i) + ".err")};
  };
  while (done < jobs.size()) {
    if (interrupted && running.empty()) return;
    while (!interrupted && running.size() < static_cast<size_t>(opt.jobs) && next < jobs.size()) {
      auto [out, err] = files(next);
      pid_t pid = spawn(opt.sim, jobs[next].args, out, err);
      if (pid < 0) {
        jobs[next].err = "could not start " + opt.sim.string();
        ++done;
      } else {
        running[pid] = next;
      }
      ++next;
    }
    if (running.empty()) continue;
    int raw = 0;
    pid_t pid = waitpid(-1, &raw, 0);
    if (pid < 0) {
      if (errno == EINTR) continue;
      break;
    }
    auto it = running.find(pid);
    if (it == running.end()) continue;
    Job& job = jobs[it->second];
    auto [out, err] = files(it->second);
    running.erase(it);
    ++done;
    job.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::istringstream lines(slurp(out));
    std::string first;
    if (std::getline(lines, first)) job.summary = json::parse(first, nullptr, false);
    if (job.status != 0 || !job.summary.is_object()) job.err = slurp(err);
    std::error_code ec;
    fs::remove(out, ec);
    fs::remove(err, ec);
    const auto now = Clock::now();
    if (now - lastReport > std::chrono::seconds(5) || done == jobs.size()) {
      lastReport = now;
      std::fprintf(stderr, "course report: %s %zu/%zu, %.0f s\n", what.c_str(), done, jobs.size(),
                   std::chrono::duration<double>(now - began).count());
    }
  }
}

// A job that did not give a summary stops the report: its figures would be wrong.
bool allGood(const std::vector<Job>& jobs) {
  for (const Job& j : jobs)
    if (j.status != 0 || !j.summary.is_object()) {
      std::string line;
      for (auto& a : j.args) line += " " + a;
      std::fprintf(stderr, "course report: brivolt-sim%s failed (status %d)\n%s\n", line.c_str(), j.status,
                   j.err.c_str());
      return false;
    }
  return true;
}

// ---- Players ----

struct Player {
  std::string name;
  std::vector<std::string> sectionArgs;  // playing one section alone
  std::vector<std::string> runArgs;      // a whole run from the start screen
  std::string until;                     // what ends its whole run
};

bool simTakes(const Options& opt, const std::vector<std::string>& args, const fs::path& scratch) {
  std::vector<Job> probe(1);
  probe[0].args = args;
  probe[0].args.insert(probe[0].args.end(), {"--seconds", "0", "--content", opt.content.string()});
  runAll(opt, probe, scratch, "probe");
  return probe[0].status == 0;
}

// The bots' skills when the runner has them; the built-in player otherwise. Idle taps play (the
// section run starts by itself) and never touches the screen again, so its runs end at the first hit.
std::vector<Player> players(const Options& opt, const fs::path& scratch, std::string& note) {
  auto skill = [&](const std::string& s) -> std::optional<std::vector<std::string>> {
    std::vector<std::string> args = {"--autoplay", "--autoplay-skill", s};
    if (simTakes(opt, args, scratch)) return args;
    return std::nullopt;
  };
  std::vector<Player> out;
  const fs::path tapPlay = scratch / "tap-play.txt";
  std::ofstream(tapPlay) << "at 0.5 tap-control playgame\n";
  if (auto idle = skill("idle"))
    out.push_back({"idle", *idle, *idle, "hit,reload"});
  else
    out.push_back({"idle", {}, {"--script", tapPlay.string()}, "hit,reload"});
  for (const char* s : {"novice", "expert"}) {
    auto args = skill(s);
    if (!args) {
      note +=
          std::string(note.empty() ? "" : "; ") + s + " played by the built-in --autoplay (no skills in this runner)";
      args = std::vector<std::string>{"--autoplay"};
    }
    out.push_back({s, *args, *args, "reload"});
  }
  return out;
}

// ---- Figures ----

// One player's figures in one section (or, averaged, in a pool): survival in per cent, mean
// seconds spent in the section, mean gems taken.
struct Figures {
  int plays = 0, survived = 0;
  double rate = 0, seconds = 0, gems = 0;
  void add(const json& summary) {
    ++plays;
    if (summary["state"] == "survived") ++survived;
    rate += ((summary["state"] == "survived" ? 100.0 : 0) - rate) / plays;
    seconds += (summary["section"]["seconds"].get<double>() - seconds) / plays;
    gems += (summary["section"]["gems"].get<double>() - gems) / plays;
  }
  void addMean(const Figures& f) {
    ++plays;
    rate += (f.rate - rate) / plays;
    seconds += (f.seconds - seconds) / plays;
    gems += (f.gems - gems) / plays;
  }
};

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int parseCount(const char* opt, const char* v) {
  char* end = nullptr;
  long n = std::strtol(v, &end, 10);
  if (!end || *end || n < 1 || n > 100000) {
    std::fprintf(stderr, "brivolt-course-report: %s expects a whole number from 1\n%s", opt, kUsage);
    std::exit(2);
  }
  return static_cast<int>(n);
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "brivolt-course-report: %s needs a value\n%s", a.c_str(), kUsage);
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--short")
      o.shortForm = true;
    else if (a == "--seeds")
      o.seeds = parseCount("--seeds", value());
    else if (a == "--run-seeds")
      o.runSeeds = parseCount("--run-seeds", value());
    else if (a == "--jobs")
      o.jobs = parseCount("--jobs", value());
    else if (a == "--sim")
      o.sim = value();
    else if (a == "--content")
      o.content = value();
    else if (a == "--help" || a == "-h") {
      std::printf("%s", kUsage);
      std::exit(0);
    } else {
      std::fprintf(stderr, "brivolt-course-report: unknown option %s\n%s", a.c_str(), kUsage);
      std::exit(2);
    }
  }
  if (o.shortForm) o.seeds = 3;
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const Options opt = parse(argc, argv);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const auto began = Clock::now();
  std::signal(SIGINT, onInterrupt);
  std::signal(SIGTERM, onInterrupt);
  Scratch scratch;
  if (scratch.path.empty()) {
    std::fprintf(stderr, "brivolt-course-report: no scratch folder\n");
    return 1;
  }

  const std::vector<game::SectionFile> sections = game::listSections(opt.content);
  if (sections.empty()) {
    std::fprintf(stderr, "brivolt-course-report: no sections under %s\n", (opt.content / "templates/sections").c_str());
    return 1;
  }
  std::string note;
  std::vector<Player> all = players(opt, scratch.path, note);
  std::vector<Player> chosen;
  for (auto& p : all)
    if (!opt.shortForm || p.name == "expert") chosen.push_back(p);

  // Every section alone, for every player and seed.
  std::vector<Job> jobs;
  for (const auto& section : sections)
    for (const auto& player : chosen)
      for (int seed = 1; seed <= opt.seeds; ++seed) {
        Job j;
        j.args = {"--content", opt.content.string(), "--section", section.id(),
                  "--seed",    std::to_string(seed), "--summary"};
        if (auto level = levelFor(section.pool, seed)) j.args.insert(j.args.end(), {"--level", std::to_string(*level)});
        j.args.insert(j.args.end(), player.sectionArgs.begin(), player.sectionArgs.end());
        jobs.push_back(std::move(j));
      }
  runAll(opt, jobs, scratch.path, "sections");
  if (interrupted) return 130;
  if (!allGood(jobs)) return 3;

  // tallies[section][player]
  std::vector<std::vector<Figures>> tallies(sections.size(), std::vector<Figures>(chosen.size()));
  for (size_t k = 0; k < jobs.size(); ++k) {
    size_t per = chosen.size() * opt.seeds;
    tallies[k / per][(k % per) / opt.seeds].add(jobs[k].summary);
  }

  std::printf("Sections played alone, %d seeds each%s\n", opt.seeds, note.empty() ? "" : (" (" + note + ")").c_str());
  std::string levels;
  for (int l : kOpeningLevels) levels += (levels.empty() ? "" : ", ") + std::to_string(l);
  std::printf("(veryEasy, Easy and Medium at levels %s in turn; the others where their pool joins the course)\n",
              levels.c_str());
  std::printf("%-9s %-30s", "pool", "section");
  for (auto& p : chosen) std::printf(" %7s", (p.name + " %").c_str());
  for (auto& p : chosen) std::printf(" %8s", (p.name.substr(0, 3) + " s").c_str());
  for (auto& p : chosen) std::printf(" %8s", (p.name.substr(0, 3) + " gem").c_str());
  std::printf("\n");
  auto row = [&](const std::string& pool, const std::string& name, const std::vector<Figures>& t) {
    std::printf("%-9s %-30s", pool.c_str(), name.c_str());
    for (auto& x : t) std::printf(" %7.0f", x.rate);
    for (auto& x : t) std::printf(" %8.1f", x.seconds);
    for (auto& x : t) std::printf(" %8.1f", x.gems);
    std::printf("\n");
  };
  for (size_t i = 0; i < sections.size(); ++i) row(sections[i].pool, sections[i].name(), tallies[i]);

  // Per pool: the mean over its sections of each section's figures.
  std::printf("\nPools (means over their sections)\n");
  std::vector<std::string> pools;
  for (auto& s : sections)
    if (std::find(pools.begin(), pools.end(), s.pool) == pools.end()) pools.push_back(s.pool);
  for (const std::string& pool : pools) {
    std::vector<Figures> mean(chosen.size());
    for (size_t i = 0; i < sections.size(); ++i)
      if (sections[i].pool == pool)
        for (size_t p = 0; p < chosen.size(); ++p) mean[p].addMean(tallies[i][p]);
    row(pool, std::to_string(mean[0].plays) + " sections", mean);
  }

  const size_t expert = chosen.size() - 1;  // the expert is always last
  std::vector<std::string> neverPassed;
  for (size_t i = 0; i < sections.size(); ++i)
    if (tallies[i][expert].survived == 0) neverPassed.push_back(sections[i].id());

  if (!opt.shortForm) {
    // The hardest: lowest expert survival, then lowest novice survival.
    std::vector<size_t> order(sections.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    const size_t novice = 1;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      if (tallies[a][expert].rate != tallies[b][expert].rate) return tallies[a][expert].rate < tallies[b][expert].rate;
      return tallies[a][novice].rate < tallies[b][novice].rate;
    });
    std::printf("\nThe five hardest sections (lowest expert survival, then novice)\n");
    for (size_t k = 0; k < order.size() && k < 5; ++k)
      row(sections[order[k]].pool, sections[order[k]].name(), tallies[order[k]]);

    // Whole runs past the guide, then the novice's first run with it.
    std::vector<Job> runs;
    for (const auto& player : chosen)
      for (int seed = 1; seed <= opt.runSeeds; ++seed) {
        const fs::path data = scratch.path / ("store-" + player.name + "-" + std::to_string(seed));
        eng::FileStore(data).setInt("gamesplay", kGuideRuns);
        Job j;
        j.args = {"--content", opt.content.string(), "--data",    data.string(),
                  "--seed",    std::to_string(seed), "--seconds", std::to_string(kRunSecondsCap),
                  "--until",   player.until,         "--summary"};
        j.args.insert(j.args.end(), player.runArgs.begin(), player.runArgs.end());
        runs.push_back(std::move(j));
      }
    const Player& noviceBot = chosen[novice];
    for (int seed = 1; seed <= opt.runSeeds; ++seed) {
      Job j;
      j.args = {"--content", opt.content.string(),           "--seed",  std::to_string(seed),
                "--seconds", std::to_string(kRunSecondsCap), "--until", noviceBot.until,
                "--summary"};
      j.args.insert(j.args.end(), noviceBot.runArgs.begin(), noviceBot.runArgs.end());
      runs.push_back(std::move(j));
    }
    runAll(opt, runs, scratch.path, "whole runs");
    if (interrupted) return 130;
    if (!allGood(runs)) return 3;

    std::printf("\nWhole runs from a store past the guide, %d seeds (median)\n", opt.runSeeds);
    std::printf("%-9s %7s %9s\n", "player", "level", "seconds");
    for (size_t p = 0; p < chosen.size(); ++p) {
      std::vector<double> levels, seconds;
      for (int s = 0; s < opt.runSeeds; ++s) {
        const json& sum = runs[p * opt.runSeeds + s].summary;
        levels.push_back(std::atof(sum["level"].get<std::string>().c_str()));
        seconds.push_back(sum["seconds"].get<double>());
      }
      std::printf("%-9s %7.1f %9.1f\n", chosen[p].name.c_str(), median(levels), median(seconds));
    }
    // Where the runs ended: the section the cookie was in, after the one below it. A pair that ends
    // many runs is a seam to look at, or a section harder in a run than alone.
    for (size_t p = 0; p < chosen.size(); ++p) {
      std::map<std::string, int> ends;
      for (int s = 0; s < opt.runSeeds; ++s) {
        const json& sum = runs[p * opt.runSeeds + s].summary;
        if (!sum.contains("course")) continue;
        ends[sum["course"].value("section", "?") + " after " + sum["course"].value("previous", "?") + " (level " +
             sum["level"].get<std::string>() + ")"]++;
      }
      std::vector<std::pair<int, std::string>> most;
      for (auto& [where, n] : ends) most.push_back({-n, where});
      std::sort(most.begin(), most.end());
      std::printf("%s's runs ended in:", chosen[p].name.c_str());
      for (size_t k = 0; k < most.size() && k < 6; ++k)
        std::printf("%s %d x %s", k ? ";" : "", -most[k].first, most[k].second.c_str());
      std::printf("\n");
    }
    std::vector<double> firstRun;
    for (int s = 0; s < opt.runSeeds; ++s)
      firstRun.push_back(runs[chosen.size() * opt.runSeeds + s].summary["seconds"]);
    std::printf("novice's first run from a fresh store (guide included): median %.1f s\n", median(firstRun));
  }

  std::printf("\n%zu sections; %.0f s on %d processes\n", sections.size(),
              std::chrono::duration<double>(Clock::now() - began).count(), opt.jobs);
  if (!neverPassed.empty()) {
    std::printf("The expert passes these sections in none of its %d seeds:\n", opt.seeds);
    for (auto& id : neverPassed) std::printf("  %s\n", id.c_str());
  }
  return opt.shortForm && !neverPassed.empty() ? 1 : 0;
}
