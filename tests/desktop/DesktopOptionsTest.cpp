// The desktop program's options: a number that is not a whole integer is refused before any window
// opens, with the option and the text named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Programs.h"

namespace {

// Runs the real program once per bad value and expects exit status 2 and a message on its error
// output.
TEST(DesktopOptions, NumbersThatAreNotIntegersAreRefused) {
  struct Case {
    std::string option, value, message;
  };
  // The texts stop just before the quoted value, which the check appends.
  const std::string scene = "--scene takes a scene number, not ", level = "--level takes a level number from 1, not ";
  const std::string frames = "--bench takes a number of frames over 120, not ",
                    bodies = "--bench-bodies takes a number of bodies from 0, not ";
  // The values cover letters, trailing text, an empty text, a fraction, a leading space and a
  // number too large for an int. Others are whole but out of range: level 0, -1 bodies, and 120
  // frames, where the count must be above 120.
  for (const Case& c : std::vector<Case>{{"--scene", "x", scene},
                                         {"--scene", "1x", scene},
                                         {"--scene", "", scene},
                                         {"--scene", "1.5", scene},
                                         {"--scene", " 1", scene},
                                         {"--scene", "99999999999", scene},
                                         {"--level", "two", level},
                                         {"--level", "3rd", level},
                                         {"--level", "0", level},
                                         {"--bench", "120", frames},
                                         {"--bench", "1e3", frames},
                                         {"--bench-bodies", "-1", bodies},
                                         {"--bench-bodies", "many", bodies}}) {
    SCOPED_TRACE(c.option + " \"" + c.value + "\"");
    // The dummy drivers let the program run on a machine without a display or sound.
    auto r = testing_support::runProgram({BRIVOLT_DESKTOP_EXE, c.option, c.value},
                                         {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(r.status, 2);
    // Searches within the output, so other lines there do no harm.
    EXPECT_NE(r.err.find(c.message + "\"" + c.value + "\""), std::string::npos) << r.err;
  }
}

}  // namespace
