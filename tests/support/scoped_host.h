// Installs a host for the lifetime of a test's scope and puts back whatever
// was installed before. Main thread only.
#pragma once

#include <memory>
#include <utility>

#include "base/host_slot.h"

namespace quibbo::testing {

template <class Host, class Impl = Host>
class ScopedHost {
 public:
  explicit ScopedHost(std::shared_ptr<Impl> host = std::make_shared<Impl>())
      : host_(std::move(host)), previous_(base::HostSlot<Host>::Install(host_)) {}
  ~ScopedHost() { base::HostSlot<Host>::Install(std::move(previous_)); }
  ScopedHost(const ScopedHost&) = delete;
  ScopedHost& operator=(const ScopedHost&) = delete;

  Impl* operator->() const { return host_.get(); }
  Impl& operator*() const { return *host_; }
  const std::shared_ptr<Impl>& Get() const { return host_; }

 private:
  std::shared_ptr<Impl> host_;
  std::shared_ptr<Host> previous_;
};

}  // namespace quibbo::testing
