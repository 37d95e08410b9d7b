// The date request, the reply's three fields and the window comparison.
#include "services/TimeManager.h"

#include <vector>

#include "platform/Engine.h"
#include "platform/device/Http.h"
#include "platform/log/Log.h"

namespace game {

TimeManager::TimeManager() {
  if (eng::Engine::exists()) _url = eng::engine().content().setting("contestServiceUrl");
}

void TimeManager::Start() { StartSequence(getTime()); }

eng::Sequence TimeManager::getTime() {
  // The reply's status is not looked at: a failed request leaves an empty text, which does not parse.
  eng::HttpReply reply = co_await eng::HttpGet(_url);
  _timeData = reply.body;

  std::vector<std::string> fields;
  size_t from = 0;
  for (;;) {
    size_t slash = _timeData.find('/', from);
    fields.push_back(_timeData.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
    if (slash == std::string::npos) break;
    from = slash + 1;
  }

  // Fields are read in order and the check stops at the first one missing or unreadable; those
  // read before it keep their new values. Fields after the third are ignored.
  Instant* targets[] = {&eventStartTime, &eventEndTime, &_currentDate};
  for (size_t i = 0; i < 3; ++i) {
    std::optional<Instant> t = i < fields.size() ? parseIsoDateTime(fields[i]) : std::nullopt;
    if (!t) {
      eng::log::warning("contest dates: field " + std::to_string(i + 1) + " of the reply is missing or unreadable");
      co_return;
    }
    *targets[i] = *t;
  }
  checkDate();
}

void TimeManager::checkDate() {
  bool open = eventStartTime <= _currentDate && _currentDate <= eventEndTime;
  if (contestPanel) contestPanel->setActive(open);
}

}  // namespace game
