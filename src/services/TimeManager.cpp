// The date request, the reply's three fields and the window comparison.
#include "services/TimeManager.h"

#include "platform/Engine.h"
#include "platform/device/Http.h"
#include "platform/log/Log.h"

namespace game {

TimeManager::TimeManager() {
  if (eng::Engine::exists()) _url = eng::engine().content().setting("contestServiceUrl");
}

void TimeManager::Start() { StartSequence(getTime()); }

size_t readDateReply(std::string_view reply, Instant* const (&targets)[3]) {
  size_t from = 0;
  for (size_t i = 0; i < 3; ++i) {
    if (from > reply.size()) return i;  // the reply had fewer fields
    size_t slash = reply.find('/', from);
    std::optional<Instant> t =
        parseIsoDateTime(reply.substr(from, slash == std::string_view::npos ? reply.npos : slash - from));
    if (!t) return i;
    *targets[i] = *t;
    from = slash == std::string_view::npos ? reply.size() + 1 : slash + 1;
  }
  return 3;
}

eng::Sequence TimeManager::getTime() {
  // The reply's status is not looked at: a failed request leaves an empty text, which does not parse.
  eng::HttpReply reply = co_await eng::HttpGet(_url);
  _timeData = reply.body;
  if (size_t read = readDateReply(_timeData, {&eventStartTime, &eventEndTime, &_currentDate}); read < 3) {
    eng::log::warning("contest dates: field " + std::to_string(read + 1) + " of the reply is missing or unreadable");
    co_return;
  }
  checkDate();
}

void TimeManager::checkDate() {
  bool open = eventStartTime <= _currentDate && _currentDate <= eventEndTime;
  if (contestPanel) contestPanel->setActive(open);
}

}  // namespace game
