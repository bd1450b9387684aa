// Runs a piece of game code (a lifecycle call, a delayed action, a pump) so that
// an exception it throws becomes an error line instead of ending the process.
// Main thread only, like the code it runs.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace engine {

void ReportThrow(const std::string& what, std::string_view reason);

// Returns false when `fn` threw. `describe()` names the call in the error line;
// it is only evaluated then, so hot loops pay nothing for it.
template <class F, class D>
bool GuardedCall(F&& fn, D&& describe) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    ReportThrow(describe(), e.what());
  } catch (...) {
    ReportThrow(describe(), "an unknown exception");
  }
  return false;
}

}  // namespace engine
