// The contest window check: asks the date service once per set-up and shows the contest panel
// while the moment it reports lies inside the window it reports.
#pragma once
#include <string>
#include <string_view>

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "services/IsoDateTime.h"

namespace game {

// Reads a reply "start/end/now" into `targets` in order, stopping at the first field that is missing
// or unreadable; those read before it keep their new values. Returns how many were read (3 for a
// whole reply); fields after the third are ignored.
size_t readDateReply(std::string_view reply, Instant* const (&targets)[3]);

class TimeManager : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> contestPanel;
  std::string _url;       // the "contestServiceUrl" setting
  std::string _timeData;  // the last reply, as received
  Instant _currentDate{};
  Instant eventStartTime{};
  Instant eventEndTime{};

  TimeManager();

  void Start() override;
  // One GET of _url; the reply "start/end/now" fills the three instants, then checkDate runs.
  eng::Sequence getTime();
  // Shows contestPanel when eventStartTime <= _currentDate <= eventEndTime, else hides it.
  void checkDate();
};

}  // namespace game
