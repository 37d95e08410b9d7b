// The runner's script reader: one line at a time, blanks at the ends, bodies kept as written.
#include <gtest/gtest.h>

#include <sstream>

#include "Script.h"

namespace {

TEST(ScriptReader, ReadsOneLineAtATimeAndStopsAtTheFirstBadOne) {
  std::istringstream in("at 0 press 0.5 0.5\nat 1 jump\nat 2 release\n");
  sim::ScriptReader reader(in);
  auto first = reader.next();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->verb, "press");
  // The bad line is met only when it is read, after the commands before it were handed out.
  EXPECT_THROW(
      {
        try {
          reader.next();
        } catch (const sim::ScriptError& e) {
          EXPECT_STREQ(e.what(), "script line 2: unknown command \"jump\"");
          throw;
        }
      },
      sim::ScriptError);
}

TEST(ScriptReader, BlanksAtTheEndCountOnlyInAnHttpBody) {
  std::istringstream in(
      "at 0 tap-control RateStar 3 \t\r\n"
      "at 0 key r  \n"
      "at 0.5 http  a/b/c  \r\n"
      "at 1 ad finished \n");
  auto commands = sim::parseScript(in);
  ASSERT_EQ(commands.size(), 4u);
  EXPECT_EQ(commands[0].text, "RateStar 3");
  EXPECT_EQ(commands[1].text, "r");
  EXPECT_EQ(commands[2].text, "a/b/c  ");
  EXPECT_EQ(commands[2].line, 3u);
  EXPECT_EQ(commands[3].text, "finished");
}

TEST(ScriptReader, RefusesALineLongerThanItsLimit) {
  std::istringstream in("at 0 http " + std::string(sim::ScriptReader::kMaxLine, 'x') + "\n");
  sim::ScriptReader reader(in);
  EXPECT_THROW(reader.next(), sim::ScriptError);
}

}  // namespace
