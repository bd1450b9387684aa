/*
 * Holds the one MatchHost the match code uses, built on first use; replacing it ends the life of
 * references handed out earlier.
 */
#include "game/match/match_host.h"

#include "game/match/match_host_services.h"

namespace quibbo {
namespace {

std::shared_ptr<MatchHost>& HostSlot() {
  static std::shared_ptr<MatchHost> host = std::make_shared<ServicesMatchHost>();
  return host;
}

}  // namespace

MatchHost& CurrentMatchHost() {
  return *HostSlot();
}

void SetMatchHost(std::shared_ptr<MatchHost> host) {
  HostSlot() = host ? std::move(host) : std::make_shared<ServicesMatchHost>();
}

}  // namespace quibbo
