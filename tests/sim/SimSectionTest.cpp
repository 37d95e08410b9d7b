// brivolt-sim --section on the game's content: one section played alone, from a start with no
// intro to its top, or to a loss in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/Programs.h"
#include "support/TestContent.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct SectionRunResult {
  int status = -1;
  json summary, scene;
  std::string err;
};

SectionRunResult playSection(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {BRIVOLT_SIM_EXE, "--summary", "--dump-scene"};
  argv.insert(argv.end(), args.begin(), args.end());
  testing_support::ProgramResult p = testing_support::runProgram(argv);
  SectionRunResult r;
  r.status = p.status;
  r.err = p.err;
  std::istringstream out(p.out);
  std::string line;
  if (std::getline(out, line)) r.summary = json::parse(line);
  if (std::getline(out, line)) r.scene = json::parse(line);
  return r;
}

const json* object(const json& scene, const std::string& path) {
  for (const json& o : scene)
    if (o["path"] == path) return &o;
  return nullptr;
}

std::vector<std::string> roots(const json& scene) {
  std::vector<std::string> out;
  for (const json& o : scene)
    if (o["path"].get<std::string>().find('/') == std::string::npos) out.push_back(o["path"]);
  return out;
}

float height(const json& o) { return o["position"][1].get<float>(); }

int gemsBelow(const json& scene, const std::string& root) {
  int n = 0;
  for (const json& o : scene)
    if (o["tag"] == "Gem" && o["path"].get<std::string>().rfind(root + "/", 0) == 0) ++n;
  return n;
}

// The first bonus section's file and the object name its copy gets.
struct Bonus {
  std::string file, name;
};
Bonus firstBonus() {
  std::vector<fs::path> files;
  for (auto& f : fs::directory_iterator(fs::path(BRIVOLT_CONTENT_DIR) / "templates/sections/bonus"))
    files.push_back(f.path());
  std::sort(files.begin(), files.end());
  std::ifstream in(files.at(0));
  return {files.at(0).stem().string(), json::parse(in)["name"].get<std::string>()};
}

TEST(SimSection, AnIdlePlayerPassesABonusSectionFromAStartWithNoIntroToItsTop) {
  const Bonus bonus = firstBonus();
  const std::string section = "bonus/" + bonus.file;

  // A moment in: the run is under way with the section just above the top of the view.
  SectionRunResult early = playSection({"--section", section, "--seconds", "0.1"});
  ASSERT_EQ(early.status, 0) << early.err;
  EXPECT_EQ(early.summary["state"], "running");
  EXPECT_EQ(early.summary["level"], "10") << "the first bonus section is met at level 10";
  const json* placed = object(early.scene, bonus.name);
  const json* camera = object(early.scene, "Main Camera");
  ASSERT_TRUE(placed && camera) << early.scene.dump();
  const float origin = height(*placed);
  EXPECT_GT(origin, height(*camera) + 6) << "above the view's top edge";
  EXPECT_LT(origin, height(*camera) + 6 + 4) << "and soon in view";
  const int gemsAtStart = gemsBelow(early.scene, bonus.name);

  SectionRunResult r = playSection({"--section", section});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.summary["state"], "survived");
  EXPECT_EQ(r.summary["reloads"], 0);
  const json* cookie = object(r.scene, "Main Camera/Cookie");
  ASSERT_TRUE(cookie);
  // The section is 16 units tall; the run ends on the frame the cookie reaches its top.
  EXPECT_GE(height(*cookie), origin + 16);
  EXPECT_LT(height(*cookie), origin + 16 + 0.1);
  const json& report = r.summary["section"];
  EXPECT_EQ(report["name"], section);
  EXPECT_NEAR(report["seconds"].get<double>(), 8.0, 0.05) << "16 units at 2 units a second";
  EXPECT_EQ(report["gems"], gemsAtStart - gemsBelow(r.scene, bonus.name)) << "every gem gone was the shield's";
  // The section is the whole course: the stream placed nothing after it.
  EXPECT_EQ(roots(r.scene), roots(early.scene));
}

// The game's content with one more pool folder holding `sections` (file name → JSON).
class ContentWithSections : public testing_support::TempDir {
 public:
  explicit ContentWithSections(const std::vector<std::pair<std::string, std::string>>& sections) {
    const fs::path real = BRIVOLT_CONTENT_DIR;
    auto linkAllBut = [](const fs::path& from, const fs::path& to, const std::string& except) {
      fs::create_directories(to);
      for (auto& e : fs::directory_iterator(from))
        if (e.path().filename() != except) fs::create_symlink(e.path(), to / e.path().filename());
    };
    linkAllBut(real, path(), "templates");
    linkAllBut(real / "templates", path() / "templates", "sections");
    linkAllBut(real / "templates/sections", path() / "templates/sections", "");
    for (auto& [file, text] : sections) write("templates/sections/test/" + file + ".json", text);
  }
};

std::string hunterSection(const std::string& tag) {
  return R"({"name": "hunter", "children": [
    {"name": "Decoration", "position": [0, 8], "components": [{"class": "SpriteRenderer", "size": [6, 6]}]},
    {"name": "End", "tag": "LevelEnd", "position": [0, 4],
     "components": [{"class": "BoxCollider2D", "isTrigger": true, "size": [6.75, 0.3]}]},
    {"name": "Hunter", "template": "obstacles/hunter", "tag": ")" +
         tag + R"(", "position": [0, 1], "override": [{"class": "Rigidbody2D", "bodyType": "kinematic"}]}]})";
}

TEST(SimSection, TheRunEndsAsALossWhenTheCookieIsHitOrCaught) {
  // The same hunter in the cookie's lane: as an obstacle it is a hit, which offers the revive; untagged
  // only its own catch ends the run, and the runner stops there instead of reloading the scene. It is
  // made kinematic so that the idle shield cannot push it out of the lane.
  ContentWithSections content(
      {{"01-hunter-hits", hunterSection("Obstacle")}, {"02-hunter-catches", hunterSection("Untagged")}});
  for (auto [name, state] : {std::pair{"test/hunter-hits", "revive"}, {"test/02-hunter-catches", "caught"}}) {
    SectionRunResult r = playSection({"--content", content.path().string(), "--section", name});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.summary["state"], state) << name;
    EXPECT_EQ(r.summary["reloads"], 0) << name;
    EXPECT_LT(r.summary["seconds"].get<double>(), 14) << name << ": before the section's top";
  }
}

struct SectionAtLevel {
  const char* section;
  int level;
};

// The bot of `skill` passes each section, played alone at its level, in every one of `seeds` seeds.
void expectEverySeedSurvives(const char* skill, std::initializer_list<SectionAtLevel> cases, int seeds) {
  for (const SectionAtLevel& c : cases) {
    for (int seed = 1; seed <= seeds; ++seed) {
      SectionRunResult r = playSection({"--section", c.section, "--level", std::to_string(c.level), "--seed",
                                        std::to_string(seed), "--autoplay", "--autoplay-skill", skill});
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.summary["state"], "survived") << c.section << " at level " << c.level << ", seed " << seed;
    }
  }
}

TEST(SimSection, TheExpertPassesTheOpeningsTrickySectionsAtTheLevelsWhereTheyAreDrawn) {
  // A first run draws its opening from the three easier pools, where the shield's band is narrow or
  // fixed two above the cookie: hooks must cross where such a shield can meet them, and a hinged bar
  // the shield knocks free must slow down rather than fly on with the cookie into its lane.
  expectEverySeedSurvives("expert", {{"veryEasy/hinge-swing", 6}, {"Easy/dart-crossfire", 2}, {"Easy/dart-hooks", 2}},
                          10);
}

TEST(SimSection, ASlowPlayerPassesTheFirstPoolsLaunchersAndSpikesAtEveryBandOfTheShield) {
  // The first pool is drawn from level 1 to past 20. A launcher there must fire early enough for a
  // half-second reaction to meet it above a shield held two or three over the cookie (levels 4-8), and
  // its gems must not draw a wide shield (level 17 on) far up while it fires; a creeping spike must not
  // reach the lane before the cookie has passed it, when the shield is off plowing elsewhere.
  expectEverySeedSurvives("novice",
                          {{"veryEasy/spike-launcher", 6},
                           {"veryEasy/twin-launchers", 6},
                           {"veryEasy/twin-launchers", 20},
                           {"veryEasy/mine-drift", 20}},
                          3);
}

TEST(SimSection, AnUnknownSectionIsRefusedWithTheNamesClosestToIt) {
  const std::string typo = "bonus/" + firstBonus().file + "x";
  testing_support::ProgramResult r = testing_support::runProgram({BRIVOLT_SIM_EXE, "--section", typo});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("no section \"" + typo + "\""), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("bonus/" + firstBonus().file + "\n"), std::string::npos) << r.err;
}

}  // namespace
