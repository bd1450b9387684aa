// The game's own hosts (the real panels and sounds), installed for a test's
// scope the way the program installs them at start; the previous hosts come
// back afterwards. For tests that run scenes end to end. Main thread only.
#pragma once

#include "game/backend/nc_host.h"
#include "game/backend/panel_nc_host.h"
#include "game/config/fb_host.h"
#include "game/match/match_host.h"
#include "game/match/match_host_services.h"
#include "game/panels/panel_fb_host.h"
#include "support/scoped_host.h"

namespace quibbo::testing {

struct ScopedGameHosts {
  ScopedHost<FbHost, PanelFbHost> config;
  ScopedHost<NcHost, PanelNcHost> records;
  ScopedHost<MatchHost, ServicesMatchHost> match;
};

}  // namespace quibbo::testing
