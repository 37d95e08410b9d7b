// The desktop program's options: a scene number that is not a whole integer is refused before any
// window opens, with the option and the text named.
#include <gtest/gtest.h>

#include <string>

#include "support/Programs.h"

namespace {

TEST(DesktopOptions, SceneNumberThatIsNotAnIntegerIsRefused) {
  for (std::string bad : {"x", "1x", "", "1.5", " 1", "99999999999"}) {
    SCOPED_TRACE("--scene \"" + bad + "\"");
    auto r = testing_support::runProgram({BRIVOLT_DESKTOP_EXE, "--scene", bad},
                                         {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--scene takes a scene number, not \"" + bad + "\""), std::string::npos) << r.err;
  }
}

}  // namespace
