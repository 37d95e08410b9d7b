// brivolt-content-check: loads a content folder through the engine and lists what is wrong with it.
//
//   brivolt-content-check [CONTENT_DIR]      exit status 0 when sound, 1 with problems
#include <cstdio>

#include "core/ContentCheck.h"
#include "platform/log/Log.h"

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: %s [CONTENT_DIR]\n", argv[0]);
    return 2;
  }
  const char* dir = argc == 2 ? argv[1] : BRIVOLT_CONTENT_DIR;
  auto problems = game::checkContent(dir);
  for (auto& p : problems) std::printf("%s\n", p.c_str());
  if (problems.empty()) std::printf("%s: content is sound\n", dir);
  return problems.empty() ? 0 : 1;
}
