// An FbHost for tests that records the panels the configuration code opens and
// keeps the saved what's-new text in memory; a test presses a panel's button by
// running its recorded action. Installs itself as the current host while alive.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/config/fb_host.h"
#include "support/scoped_host.h"

namespace quibbo::testing {

class RecordingFbHost : public FbHost {
 public:
  struct Panel {
    std::string kind;  // "loading", "error" or "message"
    std::string headline, message, button;
    std::function<void()> action;
  };

  std::vector<Panel> panels;  // every panel opened, in order
  int loadingShown = 0;
  int loadingHidden = 0;
  int storeOpened = 0;
  std::string savedWhatsNew = "-";

  void ShowLoading() override {
    ++loadingShown;
    panels.push_back({"loading", "", "", "", nullptr});
  }
  void HideLoading() override { ++loadingHidden; }
  void ShowFbError(net::remote_config::DependencyStatus status, std::function<void()> retry) override {
    panels.push_back({"error", "", net::remote_config::DependencyStatusName(status), "", std::move(retry)});
  }
  void ShowMessage(const std::string& headline, const std::string& message, const std::string& button,
                   std::function<void()> action) override {
    panels.push_back({"message", headline, message, button, std::move(action)});
  }
  void OpenStoreAndQuit() override { ++storeOpened; }
  std::string SavedWhatsNew() override { return savedWhatsNew; }
  void SaveWhatsNew(const std::string& text) override { savedWhatsNew = text; }

  int Count(const std::string& kind) const {
    int n = 0;
    for (const auto& p : panels) n += p.kind == kind;
    return n;
  }
  const Panel* Last(const std::string& kind) const {
    for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
      if (it->kind == kind) return &*it;
    }
    return nullptr;
  }
};

// Makes a fresh recording host current for the scope of a test.
using ScopedRecordingFbHost = ScopedHost<FbHost, RecordingFbHost>;

}  // namespace quibbo::testing
