// What the backend records show while they wait or fail: the loading overlay
// and the two network error panels, whose button retries the failed step.
// The records call these and nothing else of the user interface; the program
// installs the real panels (PanelNcHost). Tests may install a host that records
// what is open and presses its button.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/host_slot.h"
#include "net/backend/backend_error.h"

namespace quibbo {

class NcHost {
 public:
  using LoadingId = std::uint64_t;

  virtual ~NcHost() = default;

  // A new loading overlay; the caller hides it by its id when its wait is over.
  virtual LoadingId ShowLoading() = 0;
  virtual void HideLoading(LoadingId id) = 0;
  // The backend error panel (NetErrorPanel.CreateNcmb); its button runs `retry`.
  virtual void ShowNcmbError(const net::backend::BackendError& error, std::function<void()> retry) = 0;
  // The no-network panel (NetErrorPanel.CreateNoNet); its button runs `retry`.
  virtual void ShowNoNet(std::function<void()> retry, const std::string& err) = 0;
};

// The host the records use; the program installs the real panels.
using NcHostSlot = base::HostSlot<NcHost>;

}  // namespace quibbo
