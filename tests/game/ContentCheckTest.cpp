// The content checker: the game's own content passes, and courses the level stream cannot run on
// are refused with the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/ContentCheck.h"
#include "support/TestContent.h"

namespace {

// Each problem ends in a newline, so a search for a text without one matches inside a single
// problem. An empty list gives an empty string.
std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (auto& l : lines) s += l + "\n";
  return s;
}

// Runs the checker on the game's real content directory, so an edit to a template or scene that
// breaks a rule fails here with each problem printed.
TEST(ContentCheck, TheGamesContentPasses) {
  auto problems = game::checkContent(BRIVOLT_CONTENT_DIR);
  EXPECT_TRUE(problems.empty()) << joined(problems);
}

// A course of `regular` sections in five pools and `bonus` bonus sections, each section written by
// `section` (its template text).
std::vector<std::string> checkCourse(int regular, int bonus, const std::string& section, bool start = true) {
  // Must outlive the check at the end, which reads the files back from its path.
  testing_support::TestContent content;
  // The sound section that fills the lists: a sprite on child 0 and a trigger tagged LevelEnd. The
  // failing cases below each break one such rule or a count.
  content.write("templates/s/ok.json", R"({"name": "Ok", "children": [
      {"name": "Slot", "components": [{"class": "SpriteRenderer"}]},
      {"name": "End", "tag": "LevelEnd", "components": [{"class": "BoxCollider2D", "isTrigger": true}]}]})");
  // Only this template carries the caller's text. It is used once, as the first Medium section, so
  // a fault in it stands alone among sound sections.
  content.write("templates/s/odd.json", section);
  // Writes a JSON array of template references: n = 3 with the odd one gives ["@s/odd", "@s/ok",
  // "@s/ok"], and n = 0 gives [].
  auto list = [](int n, bool withOdd) {
    std::string s = "[";
    for (int i = 0; i < n; ++i) s += std::string(i ? ", " : "") + (withOdd && i == 0 ? "\"@s/odd\"" : "\"@s/ok\"");
    return s + "]";
  };
  // Spreads the sections evenly, the remainder going one each to the first pools: 61 gives 12 per
  // pool and 1 over, so the sizes are 13, 12, 12, 12, 12.
  int per = regular / 5, extra = regular % 5;
  std::string pools;
  const char* names[] = {"veryEasy", "Easy", "Medium", "Hard", "complex"};
  // The comparison adds 1 while p is below the remainder. Each pool starts with a comma because
  // the text is appended after the BonusLevels list.
  for (int p = 0; p < 5; ++p) pools += std::string(", \"") + names[p] + "\": " + list(per + (p < extra), p == 2);
  content.write("scenes/a.json", std::string(R"({"objects": [{"name": "Hub", "components": [{"class": "LevelsManager",
      "IcreamImg": ["cookie"], "BonusLevels": )") +
                                     list(bonus, false) + pools + "}]}" +
                                     (start ? R"(, {"name": "Level_Start"})" : "") + "]}");
  return game::checkContent(content.path());
}

// Same structure as ok.json under another name, so the sound case shows that the odd section's
// place in the course causes no problem by itself.
const char* kGood = R"({"name": "Odd", "children": [{"name": "Slot", "components": [{"class": "SpriteRenderer"}]},
    {"name": "End", "tag": "LevelEnd", "components": [{"class": "BoxCollider2D", "isTrigger": true}]}]})";

TEST(ContentCheck, CoursesTheLevelStreamCannotRunOnAreRefused) {
  struct Case {
    const char* name;
    int regular, bonus;
    std::string section;
    bool start;
    std::string expected;  // part of a problem line; empty: no problem
  };
  // Each refused case departs from the sound course of 61 regular and 4 bonus sections in one
  // respect, so the expected text can be tied to that change.
  const Case cases[] = {
      {"a sound course", 61, 4, kGood, true, ""},
      {"one section short", 60, 4, kGood, true, "hold 60 sections"},
      {"three bonus sections", 61, 3, kGood, true, "3 bonus sections"},
      {"decoration slot without a sprite", 61, 4,
       R"({"name": "Odd", "children": [{"name": "Slot"}, {"name": "End", "tag": "LevelEnd", "components": [
           {"class": "BoxCollider2D", "isTrigger": true}]}]})",
       true, "child 0 of section \"Odd\""},
      {"no children at all", 61, 4, R"({"name": "Odd"})", true, "child 0 of section \"Odd\""},
      {"end marker untagged", 61, 4,
       R"({"name": "Odd", "children": [{"name": "Slot", "components": [{"class": "SpriteRenderer"}]},
           {"name": "End", "components": [{"class": "BoxCollider2D", "isTrigger": true}]}]})",
       true, "no trigger tagged \"LevelEnd\""},
      {"end marker not a trigger", 61, 4,
       R"({"name": "Odd", "children": [{"name": "Slot", "components": [{"class": "SpriteRenderer"}]},
           {"name": "End", "tag": "LevelEnd", "components": [{"class": "BoxCollider2D"}]}]})",
       true, "no trigger tagged \"LevelEnd\""},
      {"a template that does not load", 61, 4, R"({"name": "Odd", "components": [{"class": "Nope"}]})", true,
       "unknown component class \"Nope\""},
      {"no start section", 61, 4, kGood, false, "Level_Start"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto problems = checkCourse(c.regular, c.bonus, c.section, c.start);
    if (c.expected.empty()) {
      EXPECT_TRUE(problems.empty()) << joined(problems);
    } else {
      // Looks for part of a message only; a broken section may raise further problems without
      // failing the case.
      EXPECT_NE(joined(problems).find(c.expected), std::string::npos) << joined(problems);
    }
  }
}

// A course written as pool folders, one file per section: `sizes` sections in each of the five pools
// and four bonus ones; `extra` adds files (relative path → text).
std::vector<std::string> checkFolderCourse(const int (&sizes)[5],
                                           const std::vector<std::pair<std::string, std::string>>& extra = {}) {
  testing_support::TestContent content;
  // The name is a parameter because sections in pool folders must not share one, as the twin case
  // below shows.
  auto section = [](const std::string& name) {
    return R"({"name": ")" + name + R"(", "children": [{"name": "Slot", "components": [{"class": "SpriteRenderer"}]},
        {"name": "End", "tag": "LevelEnd", "components": [{"class": "BoxCollider2D", "isTrigger": true}]}]})";
  };
  const char* names[] = {"veryEasy", "Easy", "Medium", "Hard", "complex"};
  std::string pools;
  for (int p = 0; p < 5; ++p) {
    for (int i = 0; i < sizes[p]; ++i) {
      std::string n = std::string(names[p]) + "-" + std::to_string(i);
      // Numbers start at 10 so that file names keep two digits: Hard's section 3 becomes
      // Hard/13-Hard-3.json. The tests below spell out such paths, so changing the scheme breaks
      // them.
      content.write("templates/sections/" + std::string(names[p]) + "/" + std::to_string(10 + i) + "-" + n + ".json",
                    section(n));
    }
    // The pool is given as one string ending in a slash, naming a folder, where checkCourse writes
    // an array of templates.
    pools += std::string(", \"") + names[p] + "\": \"@sections/" + names[p] + "/\"";
  }
  for (int i = 0; i < 4; ++i)
    content.write("templates/sections/bonus/" + std::to_string(i) + "-gems.json", section("gems-" + std::to_string(i)));
  // An added file joins the pool whose folder its path names, making that pool one larger than its
  // entry in sizes.
  for (auto& [file, text] : extra) content.write(file, text);
  content.write("scenes/a.json", std::string(R"({"objects": [{"name": "Hub", "components": [{"class": "LevelsManager",
      "IcreamImg": ["cookie"], "BonusLevels": "@sections/bonus/")") +
                                     pools + "}]}, {\"name\": \"Level_Start\"}]}");
  return game::checkContent(content.path());
}

TEST(ContentCheck, PoolFoldersAreCheckedSectionBySection) {
  // 8 + 8 + 8 + 20 + 17 = 61 sections, 24 of them in the three easier pools.
  const int sound[5] = {8, 8, 8, 20, 17};
  // The second call runs only when the expectation fails, to print the problems.
  EXPECT_TRUE(checkFolderCourse(sound).empty()) << joined(checkFolderCourse(sound));

  // The total is still 61 (18 + 23 + 20), so the count of the easier pools is what differs from
  // the sound course.
  const int fewEasier[5] = {6, 6, 6, 23, 20};
  EXPECT_NE(joined(checkFolderCourse(fewEasier)).find("three easier pools hold 18 sections"), std::string::npos);

  // Repeats the name that the loop gives to Hard's fourth file. The problem is expected against
  // the Hard file, with the Easy one, from an earlier pool, named as the holder.
  const std::string twin =
      R"({"name": "Hard-3", "children": [{"name": "Slot", "components": [{"class": "SpriteRenderer"}]},
      {"name": "End", "tag": "LevelEnd", "components": [{"class": "BoxCollider2D", "isTrigger": true}]}]})";
  std::string out = joined(checkFolderCourse(sound, {{"templates/sections/Easy/99-twin.json", twin}}));
  EXPECT_NE(out.find("templates/sections/Hard/13-Hard-3.json: /name: section \"Hard-3\" has the name of "
                     "templates/sections/Easy/99-twin.json"),
            std::string::npos)
      << out;

  // A section with no children breaks two rules, and both must be reported: the first problem must
  // not hide the second.
  out = joined(checkFolderCourse(sound, {{"templates/sections/Medium/05-bare.json", R"({"name": "bare"})"}}));
  EXPECT_NE(out.find("templates/sections/Medium/05-bare.json: /children/0: child 0 of section \"bare\""),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("templates/sections/Medium/05-bare.json: section \"bare\" has no trigger"), std::string::npos)
      << out;

  // The bad reference sits inside a child, so the report must give both the file and the path to
  // the template key within it.
  out = joined(checkFolderCourse(sound, {{"templates/sections/Hard/50-typo.json",
                                          R"({"name": "typo", "children": [{"template": "obstacles/nope"}]})"}}));
  EXPECT_NE(out.find("templates/sections/Hard/50-typo.json"), std::string::npos) << out;
  EXPECT_NE(out.find("/children/0/template"), std::string::npos) << out;
}

}  // namespace
