// Reading the machine's interfaces with getifaddrs.
#include "platform/backend/desktop/InterfaceNetwork.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace eng {

// Decides reachability from a snapshot of the interface list, where one entry must meet all four
// conditions by itself; a failed or empty listing therefore counts as unreachable.
bool anyInterfaceConnected(const std::vector<NetworkInterface>& interfaces) {
  for (const NetworkInterface& i : interfaces)
    if (i.up && i.running && !i.loopback && i.inetAddress) return true;
  return false;
}

std::vector<NetworkInterface> networkInterfaces() {
  std::vector<NetworkInterface> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return out;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    NetworkInterface i;
    i.name = a->ifa_name ? a->ifa_name : "";
    i.up = a->ifa_flags & IFF_UP;
    i.running = a->ifa_flags & IFF_RUNNING;
    i.loopback = a->ifa_flags & IFF_LOOPBACK;
    // Entries may have no address, and Linux also lists link-layer ones; neither counts, so a link
    // still waiting for its IP address is not a connection.
    i.inetAddress = a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6);
    out.push_back(std::move(i));
  }
  freeifaddrs(list);
  return out;
}

}  // namespace eng
