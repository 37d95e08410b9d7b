// brivolt-sim: the real game with no window, for tests, bots and benchmarks.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Numbers.h"
#include "Script.h"
#include "SimHooks.h"
#include "core/GameComponents.h"
#include "core/SectionRun.h"
#include "core/SimProbe.h"
#include "platform/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/DebugLines.h"
#include "platform/store/FileStore.h"
#include "services/Base64.h"

namespace {

// One run's settings, filled in by parseOptions and only read by run. The defaults alone describe
// a complete run: ten seconds at 60 frames a second with seed 1, no script and no player.
struct Options {
  std::filesystem::path content = BRIVOLT_CONTENT_DIR;
  // Left unset, the run keeps its records in a temporary folder that is removed afterwards.
  std::optional<std::filesystem::path> data;
  uint64_t seed = 1;
  double seconds = 10;
  int fps = 60;
  int width = 1080, height = 1920;
  // Events that end the run early, any one of them being enough. While this is empty, none of the
  // three does.
  std::set<std::string> until;
  bool autoplay = false;
  std::string section;
  std::optional<int> level;
  // Tells a --seconds the user typed from the default, since --section changes only the default.
  bool secondsGiven = false;
  game::AutoPlayer::Skill skill = game::AutoPlayer::Skill::Expert;
  std::string script;
  bool summary = false, dumpStore = false, dumpScene = false, timings = false;
  std::string screenshot;
  std::vector<std::pair<std::string, std::string>> sets;
  int scene = 0;
  bool showPaths = false;
};

// Thrown for a wrong command line, also from run once files and settings can be checked. The entry
// point prints the message, then the usage text, and exits with 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// A bad value that needs no usage text after its message.
struct ValueError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A simulated week and more; past it the frame count would lose its meaning.
constexpr double kMaxSeconds = 1e7;

// Goes to standard output for --help, and to standard error after a UsageError.
const char* kUsage =
    "usage: brivolt-sim [--content DIR] [--data DIR] [--seed N] [--seconds S] [--fps N] [--screen WxH]\n"
    "                   [--until gameover|reload|hit[,...]] [--autoplay] [--autoplay-skill idle|novice|expert]\n"
    "                   [--section POOL/NAME [--level N]] [--script FILE|-] [--summary] [--dump-store]\n"
    "                   [--dump-scene] [--screenshot FILE] [--set KEY=VALUE]... [--scene N] [--show-paths]\n"
    "                   [--timings]\n"
    "\n"
    "--timings adds the wall-clock time of the frames to the summary (and prints the summary): the median\n"
    "and the longest frame, the same of the frames that loaded a scene, and the whole run against real time.\n"
    "--until hit stops when an obstacle reaches the cookie (the revive panel or the burst).\n"
    "--section plays one section alone (NAME with or without its numeric prefix), at the level where\n"
    "its pool joins the course (veryEasy 1, Easy/Medium/Hard/complex their thresholds, bonus 10-40)\n"
    "or at --level N; it stops when the run ends there (--seconds defaults to 60 with it).\n";

Options parseOptions(int argc, char** argv) {
  Options o;
  // Takes the caller's loop index by reference and moves it onto the value, so the loop's own
  // increment then goes on to the next option. The name in the message is read before the index
  // moves.
  auto value = [&](int& i) -> std::string {
    if (i + 1 >= argc) throw UsageError(std::string(argv[i]) + " needs a value");
    return argv[++i];
  };
  // Every refusal names the option and what it was given.
  auto whole = [&](int& i, const std::string& opt, std::uint64_t lo, std::uint64_t hi, const char* what) {
    std::string v = value(i);
    std::optional<std::uint64_t> n = sim::wholeNumber(v, lo, hi);
    if (!n) throw UsageError(opt + " expects " + what + ", found \"" + v + "\"");
    return *n;
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--content")
      o.content = value(i);
    else if (a == "--data")
      o.data = std::filesystem::path(value(i));
    else if (a == "--seed") {
      // The option's own text is passed along so that the message can name it.
      o.seed = whole(i, a, 0, UINT64_MAX, "a whole number from 0 to 18446744073709551615");
    } else if (a == "--seconds") {
      // Only the limits are checked here. The default of 60 for a section has to wait until every
      // option is read, because --section may come after --seconds.
      o.secondsGiven = true;
      std::string v = value(i);
      std::optional<double> s = sim::finiteNumber(v);
      if (!s || *s < 0 || *s > kMaxSeconds)
        throw UsageError("--seconds expects a number from 0 to 1e7, found \"" + v + "\"");
      o.seconds = *s;
    } else if (a == "--fps") {
      // The lower limit matters beyond the message: the frame step is 1 divided by this number, so
      // it must not be zero.
      o.fps = static_cast<int>(whole(i, a, 1, 1000, "a number of frames from 1 to 1000"));
    } else if (a == "--screen") {
      std::string v = value(i);
      // The text is split at the first "x": 1080x1920 gives "1080" and "1920". In 1080x1920x2 the
      // second part is "1920x2", which is not a whole number, so the value is refused. Without an
      // "x" both sides stay empty.
      size_t x = v.find('x');
      auto side = [&](std::string_view t) { return sim::wholeNumber(t, 16, 8192); };
      auto w = x == std::string::npos ? std::nullopt : side(std::string_view(v).substr(0, x));
      auto h = x == std::string::npos ? std::nullopt : side(std::string_view(v).substr(x + 1));
      if (!w || !h)
        throw UsageError("--screen expects WxH from 16 to 8192 each, for example 1080x1920, found \"" + v + "\"");
      o.width = static_cast<int>(*w);
      o.height = static_cast<int>(*h);
    } else if (a == "--until") {
      std::stringstream events(value(i));
      // An empty name between two commas is refused like an unknown one, while a comma at the very
      // end adds nothing. Repeating --until adds to the set.
      for (std::string e; std::getline(events, e, ',');) {
        if (e != "gameover" && e != "reload" && e != "hit")
          throw UsageError("--until takes gameover, reload or hit (or several, separated by commas)");
        o.until.insert(e);
      }
    } else if (a == "--section") {
      o.section = value(i);
    } else if (a == "--level") {
      o.level = static_cast<int>(whole(i, a, 1, 100000, "a level from 1"));
    } else if (a == "--autoplay")
      o.autoplay = true;
    else if (a == "--autoplay-skill") {
      // This only chooses the player. Without --autoplay no player is started, whatever the skill.
      auto skill = game::AutoPlayer::skillNamed(value(i));
      if (!skill) throw UsageError("--autoplay-skill takes idle, novice or expert");
      o.skill = *skill;
    } else if (a == "--script")
      o.script = value(i);
    else if (a == "--summary")
      o.summary = true;
    else if (a == "--timings")
      o.summary = o.timings = true;
    else if (a == "--dump-store")
      o.dumpStore = true;
    else if (a == "--dump-scene")
      o.dumpScene = true;
    else if (a == "--screenshot")
      o.screenshot = value(i);
    else if (a == "--set") {
      std::string kv = value(i);
      // The first "=" divides key from value, so the value may hold more of them or be empty, but
      // the key may not be empty. Whether the key exists is found out later, when the content is
      // loaded.
      size_t eq = kv.find('=');
      if (eq == std::string::npos || eq == 0) throw UsageError("--set expects KEY=VALUE");
      o.sets.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
    } else if (a == "--scene") {
      o.scene = static_cast<int>(whole(i, a, 0, INT_MAX, "a scene number"));
    } else if (a == "--show-paths") {
      o.showPaths = true;
    } else if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      // Leaves at once, so options after --help are never looked at. No data folder has been made
      // yet at this point.
      std::exit(0);
    } else {
      throw UsageError("unknown option " + a);
    }
  }
  // Checked after the loop so that the two options can come in either order.
  if (o.level && o.section.empty()) throw UsageError("--level goes with --section");
  if (!o.section.empty() && !o.secondsGiven) o.seconds = 60;
  return o;
}

// A temporary data folder, removed at exit.
struct TempData {
  std::filesystem::path path;
  TempData() {
    // mkdtemp writes the folder's real name over the X's, so it needs a string it can change. On
    // failure path stays empty, and the destructor then removes nothing.
    std::string t = (std::filesystem::temp_directory_path() / "brivolt-sim-XXXXXX").string();
    if (char* made = mkdtemp(t.data())) path = made;
  }
  ~TempData() {
    // The error code form of remove_all reports a failed removal without throwing, which a
    // destructor must not do.
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

// Writes a whole number as it is, and a text as an object holding the text, with "ints" or
// "floats" beside it when the text decodes to an array record.
eng::Json storeJson(const eng::KeyValueStore& store) {
  eng::Json out = eng::Json::object();
  for (auto& [key, value] : store.all()) {
    if (auto* i = std::get_if<int>(&value)) {
      out[key] = *i;
      continue;
    }
    const std::string& text = std::get<std::string>(value);
    // The raw text is kept even when it decodes, because an ordinary text can happen to have the
    // shape of a record. A record is 1 + 4n bytes long: 9 bytes hold two elements, and a single
    // byte is an empty array.
    eng::Json entry = {{"text", text}};
    // Array records: a kind byte, then four little-endian bytes per element.
    if (auto bytes = game::base64::decode(text);
        bytes && !bytes->empty() && (bytes->size() - 1) % 4 == 0 && ((*bytes)[0] == 0 || (*bytes)[0] == 1)) {
      eng::Json items = eng::Json::array();
      for (size_t at = 1; at + 4 <= bytes->size(); at += 4) {
        // Each byte is widened to unsigned before its shift, so a high top byte cannot overflow a
        // signed int. Bytes 44, 1, 0, 0 give 44 + 256 = 300.
        uint32_t u = uint32_t((*bytes)[at]) | uint32_t((*bytes)[at + 1]) << 8 | uint32_t((*bytes)[at + 2]) << 16 |
                     uint32_t((*bytes)[at + 3]) << 24;
        if ((*bytes)[0] == 1) {
          // Four bytes of 255 become -1 here.
          items.push_back(static_cast<int32_t>(u));
        } else {
          float f;
          // Copies the bit pattern; a cast would convert the number instead.
          std::memcpy(&f, &u, 4);
          // Shortest decimal that reads back as the same float (1.1, not 1.100000023841858).
          char buf[32];
          std::snprintf(buf, sizeof buf, "%.9g", f);
          // Tries one digit, then two, and so on up to nine, which are enough to restore any float
          // exactly. For 1.1 one digit gives "1", which reads back differently, and two give
          // "1.1", which ends the search.
          for (int prec = 1; prec <= 9; ++prec) {
            std::snprintf(buf, sizeof buf, "%.*g", prec, f);
            if (std::strtof(buf, nullptr) == f) break;
          }
          // JSON has no way to write NaN or an infinity, so those become null. Parsing the short
          // text keeps its digits, where storing the float would widen it to a double and print
          // the long form.
          items.push_back(std::isfinite(f) ? eng::Json::parse(buf) : eng::Json(nullptr));
        }
      }
      entry[(*bytes)[0] == 1 ? "ints" : "floats"] = items;
    }
    out[key] = entry;
  }
  return out;
}

// Lists the objects in one flat array, inactive ones included; the path shows where each belongs.
// "active" also takes the parents into account.
eng::Json sceneJson(eng::Scene& scene) {
  eng::Json out = eng::Json::array();
  for (auto& root : scene.roots())
    root->visit([&](eng::GameObject& o) {
      eng::Vec3 p = o.transform().position();
      eng::Json comps = eng::Json::array();
      for (auto& c : o.components()) comps.push_back(c->className());
      out.push_back({{"path", o.path()},
                     {"tag", o.tag()},
                     {"active", o.activeInHierarchy()},
                     {"position", {p.x, p.y, p.z}},
                     {"components", comps}});
    });
  return out;
}

// The median and the longest of some frame times, and how many there were.
eng::Json timingJson(std::vector<double> ms) {
  // The list came in by value, so sorting leaves the caller's order alone.
  std::sort(ms.begin(), ms.end());
  const size_t n = ms.size();
  // With an even count the two middle times are averaged: 10, 12, 20 and 30 give 16. An empty list
  // gives 0 and never reaches the indexing.
  const double median = n == 0 ? 0 : n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
  auto round3 = [](double v) { return std::round(v * 1000) / 1000; };
  return {{"count", n}, {"median", round3(median)}, {"max", round3(n ? ms.back() : 0)}};
}

// Plays one whole run and returns the exit code. The script is opened and the section looked up
// first, so a mistake in either ends the run before a folder or an engine is made.
int run(const Options& opt) {
  std::ifstream scriptFile;
  std::istringstream noScript;
  // Without --script the reader gets this empty stream and finds no command, so the loop needs no
  // special case.
  std::istream* scriptIn = &noScript;
  if (opt.script == "-") {
    scriptIn = &std::cin;
  } else if (!opt.script.empty()) {
    // On Linux a folder can be opened like a file and fails only when read, which would pass for
    // an empty script.
    struct stat st {};
    if (::stat(opt.script.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      throw UsageError("--script " + opt.script + " is a folder, not a script");
    scriptFile.open(opt.script);
    if (!scriptFile) throw UsageError("--script " + opt.script + " cannot be read");
    scriptIn = &scriptFile;
  }
  // The reader keeps a reference to the stream, so the streams above must outlive it.
  sim::ScriptReader script(*scriptIn);

  std::optional<game::SectionFile> section;
  if (!opt.section.empty()) {
    const std::vector<game::SectionFile> all = game::listSections(opt.content);
    section = game::findSection(all, opt.section);
    if (!section) {
      std::string close;
      for (const std::string& name : game::closeSectionNames(all, opt.section)) close += "\n  " + name;
      throw ValueError("no section \"" + opt.section + "\" in " + (opt.content / "templates/sections").string() +
                       (close.empty() ? std::string() : "; close names:" + close));
    }
  }

  // Declared ahead of the store and the engine, so it is destroyed after them and the folder is
  // removed last. It is made even when --data is given, and then goes unused.
  TempData temp;
  std::filesystem::path dataDir = opt.data ? *opt.data : temp.path;
  eng::FileStore store(dataDir);

  game::registerGameComponents();
  eng::Engine engine(opt.content, &store, opt.seed);
  // Overrides go in before the first scene is loaded.
  for (auto& [k, v] : opt.sets)
    if (!engine.content().overrideSetting(k, v))
      throw UsageError("--set " + k + " expects a number like the setting it overrides, found \"" + v + "\"");
  engine.screen() = {opt.width, opt.height};
  sim::Hooks hooks = sim::installHeadless(engine, dataDir);
  // Ahead of the autoplay player, so the section's run has started when the player first looks.
  game::SectionRun* sectionRun = section ? &engine.addSystemFirst<game::SectionRun>(*section, opt.level) : nullptr;

  // Every script command must be one this build can carry out.
  auto nextCommand = [&] {
    std::optional<sim::Command> c = script.next();
    if (c && !hooks.supports(c->verb))
      throw sim::ScriptError("script line " + std::to_string(c->line) + ": \"" + c->verb +
                             "\" is not available yet in this build");
    return c;
  };
  // One command is always read ahead. A fault in the first one therefore ends the run before any
  // scene is loaded.
  std::optional<sim::Command> pending = nextCommand();

  bool stop = false;
  // Called when the game asks for a scene. It answers false once the run is to stop, and the frame
  // loop sees the same flag after the current frame.
  engine.onSceneLoadRequested = [&](int) {
    if (opt.until.count("reload")) stop = true;
    // The final game over writes "isScore" 2 right before asking for the start screen.
    if (opt.until.count("gameover") && engine.store().getInt("isScore") == 2) stop = true;
    return !stop;
  };

  eng::DebugLines::current().setEnabled(opt.showPaths);
  engine.loadSceneNow(opt.scene);
  if (opt.autoplay) hooks.startAutoplay(opt.skill, opt.seed);

  using clock = std::chrono::steady_clock;
  std::vector<double> frameMs, reloadMs;
  // Starts after the first scene is loaded, so that load is not part of the measured time.
  const auto runStart = clock::now();
  const double dt = 1.0 / opt.fps;
  // Rounded, not cut off: 0.29 seconds at 100 frames a second comes to just under 29 in floating
  // point and would lose a frame.
  const long totalFrames = static_cast<long>(std::llround(opt.seconds * opt.fps));
  bool releaseNext = false;
  long frames = 0;
  for (; frames < totalFrames && !stop && !engine.quitRequested(); ++frames) {
    // Multiplied afresh each frame, so rounding errors do not pile up over a long run.
    double now = frames * dt;
    // Ends a tap begun in the frame before. Doing it ahead of this frame's commands lets the game
    // see the press for exactly one frame, and a new tap can start right away.
    if (releaseNext) {
      engine.input().release();
      releaseNext = false;
    }
    // Carries out everything due by the start of this frame; the small margin absorbs rounding. At
    // 60 frames a second a command at 0.11 waits for frame 7, at about 0.1167. In a 10 second run
    // the last frame starts at about 9.983, so a command at 10 is not carried out.
    while (pending && pending->at <= now + 1e-9) {
      const sim::Command c = std::move(*pending);
      // Read before the current command acts, so a bad line ends the run before the good line
      // ahead of it takes effect. With a script on standard input the run waits here for the next
      // line or the end.
      pending = nextCommand();
      // Fractions become pixels: 0.5 and 0.25 on a 1080 by 1920 screen give 540 and 480. Commands
      // without coordinates leave this unused.
      eng::Vec2 px{static_cast<float>(c.x * opt.width), static_cast<float>(c.y * opt.height)};
      if (c.verb == "press")
        engine.input().press(px);
      else if (c.verb == "move")
        engine.input().move(px);
      else if (c.verb == "release")
        engine.input().release();
      else if (c.verb == "tap") {
        engine.input().press(px);
        releaseNext = true;
      } else if (c.verb == "key")
        engine.input().pressKey(c.text);
      else if (c.verb == "tap-control") {
        // Looked up when the command is due, because the control may not have existed when the
        // line was read. Its centre is already in pixels and is not scaled.
        auto at = hooks.findControlOrNone(c.text);
        if (!at)
          throw sim::ScriptError("script line " + std::to_string(c.line) + ": no visible, enabled control for \"" +
                                 c.text + "\"");
        engine.input().press(*at);
        releaseNext = true;
      } else {
        hooks.command(c);
      }
    }
    // A change in this count across the frame marks it as one that loaded a scene. Such a frame is
    // counted in both lists.
    const int reloadsBefore = engine.reloads();
    const auto frameStart = clock::now();
    engine.frame(dt);
    if (opt.timings) {
      frameMs.push_back(eng::FrameTimes::msSince(frameStart));
      if (engine.reloads() != reloadsBefore) reloadMs.push_back(frameMs.back());
    }
    // The flag is tested at the top of the loop, after the count has gone up, so the frame that
    // ended the run is included in the figures.
    if (sectionRun && sectionRun->finished()) stop = true;
    if (opt.until.count("hit")) {
      const std::string_view state = game::runState();
      if (state == "revive" || state == "burst") stop = true;
    }
  }

  const double wallSeconds = std::chrono::duration<double>(clock::now() - runStart).count();
  // The last commit is on disk before the runner reports (and before a next launch can start).
  store.flush();
  if (opt.summary) {
    game::SimState s = game::describeRun();
    // Simulated time, not wall time, rounded to millionths: 100 frames at 60 a second give
    // 1.666667.
    eng::Json j = {{"seconds", std::round(frames * dt * 1e6) / 1e6},
                   {"frames", frames},
                   {"state", s.state},
                   {"score", s.score},
                   {"level", s.level},
                   {"gems", s.gems},
                   {"timeScale", engine.time().timeScale()},
                   {"reloads", engine.reloads()},
                   {"seed", opt.seed}};
    if (!sectionRun)
      if (game::CookieSections where = game::sectionsAroundCookie(); !where.section.empty())
        j["course"] = {{"section", where.section}, {"previous", where.previous}};
    if (sectionRun)
      j["section"] = {{"name", sectionRun->section().id()},
                      {"pool", sectionRun->section().pool},
                      {"level", sectionRun->level()},
                      {"seconds", std::round(sectionRun->secondsInSection() * 1e6) / 1e6},
                      {"gems", sectionRun->gemsTaken()}};
    // The last figure is simulated time over wall time, to one decimal: 10 seconds played in 0.5
    // give 20.
    if (opt.timings)
      j["timings"] = {{"frameMs", timingJson(frameMs)},
                      {"reloadFrameMs", timingJson(reloadMs)},
                      {"wallSeconds", std::round(wallSeconds * 1e6) / 1e6},
                      {"timesRealTime", wallSeconds > 0 ? std::round(frames * dt / wallSeconds * 10) / 10 : 0.0}};
    std::cout << j.dump() << "\n";
  }
  // Each output takes one line, in a fixed order: summary, store, scene.
  if (opt.dumpStore) std::cout << storeJson(store).dump() << "\n";
  if (opt.dumpScene) std::cout << sceneJson(engine.scene()).dump() << "\n";
  // Comes last, so the lines above are already written when a failed screenshot turns the exit
  // code into 1.
  if (!opt.screenshot.empty() && !hooks.screenshot(opt.screenshot)) {
    std::cerr << "brivolt-sim: could not write the screenshot " << opt.screenshot << "\n";
    return 1;
  }
  std::cout.flush();
  return 0;
}

}  // namespace

// Turns each kind of failure into an exit code: 2 for a wrong command line or script, 3 for
// content, 1 for the rest. The handler for std::exception must stay last, since it would also
// catch the more specific types.
int main(int argc, char** argv) {
  try {
    return run(parseOptions(argc, argv));
  } catch (const UsageError& e) {
    std::cerr << "brivolt-sim: " << e.what() << "\n" << kUsage;
    return 2;
  } catch (const ValueError& e) {
    std::cerr << "brivolt-sim: " << e.what() << "\n";
    return 2;
  } catch (const sim::ScriptError& e) {
    std::cerr << "brivolt-sim: " << e.what() << "\n";
    return 2;
  } catch (const eng::ContentError& e) {
    std::cerr << "brivolt-sim: content cannot be loaded: " << e.what() << "\n";
    return 3;
  } catch (const std::exception& e) {
    std::cerr << "brivolt-sim: " << e.what() << "\n";
    return 1;
  }
}
