// The content checker: the game's own content passes, and courses the level stream cannot run on
// are refused with the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/ContentCheck.h"
#include "support/TestContent.h"

namespace {

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (auto& l : lines) s += l + "\n";
  return s;
}

TEST(ContentCheck, TheGamesContentPasses) {
  auto problems = game::checkContent(BRIVOLT_CONTENT_DIR);
  EXPECT_TRUE(problems.empty()) << joined(problems);
}

// A course of `regular` sections in five pools and `bonus` bonus sections, each section written by
// `section` (its template text).
std::vector<std::string> checkCourse(int regular, int bonus, const std::string& section, bool start = true) {
  testing_support::TestContent content;
  content.write("templates/s/ok.json", R"({"name": "Ok", "children": [
      {"name": "Slot", "components": [{"class": "SpriteRenderer"}]},
      {"name": "End", "tag": "LevelEnd", "components": [{"class": "BoxCollider2D", "isTrigger": true}]}]})");
  content.write("templates/s/odd.json", section);
  auto list = [](int n, bool withOdd) {
    std::string s = "[";
    for (int i = 0; i < n; ++i) s += std::string(i ? ", " : "") + (withOdd && i == 0 ? "\"@s/odd\"" : "\"@s/ok\"");
    return s + "]";
  };
  int per = regular / 5, extra = regular % 5;
  std::string pools;
  const char* names[] = {"veryEasy", "Easy", "Medium", "Hard", "complex"};
  for (int p = 0; p < 5; ++p) pools += std::string(", \"") + names[p] + "\": " + list(per + (p < extra), p == 2);
  content.write("scenes/a.json", std::string(R"({"objects": [{"name": "Hub", "components": [{"class": "LevelsManager",
      "IcreamImg": ["cookie"], "BonusLevels": )") +
                                     list(bonus, false) + pools + "}]}" +
                                     (start ? R"(, {"name": "Level_Start"})" : "") + "]}");
  return game::checkContent(content.path());
}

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
      EXPECT_NE(joined(problems).find(c.expected), std::string::npos) << joined(problems);
    }
  }
}

}  // namespace
