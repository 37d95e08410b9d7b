// Fuzzes the contest date service's reply: the three fields and the date-time form of each.
#include "FuzzSupport.h"
#include "services/IsoDateTime.h"
#include "services/TimeManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view reply = fuzz::text(data, size);
  game::Instant start{}, end{}, now{};
  size_t read = game::readDateReply(reply, {&start, &end, &now});
  FUZZ_CHECK(read <= 3);

  // A moment that reads is written back in a form that reads as the same moment, within the years
  // the form can hold.
  using namespace std::chrono;
  const game::Instant first = sys_days{year{0} / 1 / 1}, last = sys_days{year{10000} / 1 / 1};
  if (auto t = game::parseIsoDateTime(reply); t && *t >= first && *t < last) {
    auto back = game::parseIsoDateTime(game::formatIsoDateTime(*t));
    FUZZ_CHECK(back && *back == *t);
  }
  return 0;
}
