// Desktop reachability: the network counts as reachable while any interface other than loopback
// is up and running with an IPv4 or IPv6 address.
#pragma once
#include <string>
#include <vector>

#include "platform/device/Network.h"

namespace eng {

struct NetworkInterface {
  std::string name;
  bool up = false;        // IFF_UP
  bool running = false;   // IFF_RUNNING: a carrier, the link works
  bool loopback = false;  // IFF_LOOPBACK
  bool inetAddress = false;
};

// The rule above, on a list of interfaces (one entry per address, as getifaddrs gives them).
bool anyInterfaceConnected(const std::vector<NetworkInterface>& interfaces);

// The machine's interfaces now.
std::vector<NetworkInterface> networkInterfaces();

class InterfaceNetwork : public Network {
 public:
  bool reachable() const override { return anyInterfaceConnected(networkInterfaces()); }
};

}  // namespace eng
