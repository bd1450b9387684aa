// One process-wide slot per host interface: the seam through which a module
// reaches the parts of the program that sit above it (panels, sounds, records).
// The program installs the real hosts at start; tests install their own and put
// the previous one back. The module never picks a default itself, so it needs
// no include of the code that implements its host. Main thread only.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <utility>

namespace base {

template <class Host>
class HostSlot {
 public:
  HostSlot() = delete;

  // The installed host. Using a module before its host is installed is a
  // wiring mistake, so it stops the program with the host's name.
  static Host& Current() {
    auto& host = Slot();
    if (!host) {
      std::fprintf(stderr, "no host installed for %s\n", typeid(Host).name());
      std::abort();
    }
    return *host;
  }

  // Makes `host` current (null empties the slot); returns the one it replaces.
  static std::shared_ptr<Host> Install(std::shared_ptr<Host> host) {
    return std::exchange(Slot(), std::move(host));
  }

  static bool Installed() { return Slot() != nullptr; }

 private:
  static std::shared_ptr<Host>& Slot() {
    static std::shared_ptr<Host> host;
    return host;
  }
};

}  // namespace base
