// The check after each configuration fetch: a forced update prompt when a newer
// version is published, else a what's-new message shown once per text.
// Versions compare as decimal numbers ("1.10" is lower than "1.9"); a version
// text such as "1.0.0" counts by the number it starts with (1.0).
// Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace quibbo {

class FbUpdates {
 public:
  // What the check decided to show. `kind` None: nothing.
  struct Decision {
    enum class Kind { None, UpdatePrompt, WhatsNew, VersionUnreadable } kind = Kind::None;
    std::string headline;
    std::string message;
    std::string button;
  };

  // The decision alone, from its inputs: the remote version, the app's version text,
  // the device language ("ja", "en", ...), the what's-new text and the saved one.
  static Decision Decide(float remoteVersion, const std::string& appVersion, const std::string& language,
                         const std::string& whatsNew, const std::string& savedWhatsNew);

  // Reads the inputs, opens the panel it decided on; true when it opened one.
  static bool Check();
  static void OnClickStore();
};

}  // namespace quibbo
