// The contest date service of tools/contest-service, run with nginx on a free loopback port for
// one test and stopped when the test ends.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "support/Programs.h"

namespace testing_support {

class ContestDateService {
 public:
  static std::filesystem::path script() {
    return std::filesystem::path(BRIVOLT_TEST_FIXTURES).parent_path().parent_path() / "tools" / "contest-service" /
           "serve-contest-dates";
  }

  // Answers "start/end/<its present moment>"; `tz` (a TZ value) sets the offset it reports in.
  static ContestDateService window(const std::string& start, const std::string& end, const std::string& tz = "") {
    return ContestDateService({"--window", start, end}, tz);
  }
  // Answers `text` as it stands.
  static ContestDateService reply(const std::string& text) { return ContestDateService({"--reply", text}, ""); }

  ContestDateService(ContestDateService&& o) noexcept
      : port_(o.port_), dir_(std::move(o.dir_)), error_(std::move(o.error_)) {
    o.dir_.clear();
  }
  ContestDateService(const ContestDateService&) = delete;
  ContestDateService& operator=(const ContestDateService&) = delete;
  ~ContestDateService() { stop(); }

  bool running() const { return !dir_.empty(); }
  const std::string& error() const { return error_; }
  int port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  void stop() {
    if (dir_.empty()) return;
    runProgram({script().string(), "stop", dir_});
    dir_.clear();
  }

 private:
  ContestDateService(std::vector<std::string> mode, const std::string& tz) {
    std::vector<std::string> env;
    if (!tz.empty()) env.push_back("TZ=" + tz);
    // Another program may take the port between our look and nginx's bind: try a few.
    for (int attempt = 0; attempt < 5 && dir_.empty(); ++attempt) {
      port_ = freeLoopbackPort();
      std::vector<std::string> argv{script().string(), "start", "--port", std::to_string(port_)};
      argv.insert(argv.end(), mode.begin(), mode.end());
      ProgramResult r = runProgram(argv, env);
      if (r.status == 0) {
        dir_ = r.out.substr(0, r.out.find('\n'));
      } else {
        error_ = r.err;
        if (r.status == 2) break;  // refused arguments: trying again changes nothing
      }
    }
  }

  int port_ = 0;
  std::string dir_;
  std::string error_;
};

}  // namespace testing_support
