// Reloads the remote configuration file on SIGHUP, the operator's usual way to
// say "read your configuration again". Create on the thread that starts the
// server; Cancel() from the server's stop hook so the I/O threads can finish.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <memory>

#include "server/config/config_service.h"

namespace server::config {

class HangupReload {
 public:
  HangupReload(boost::asio::io_context& io, std::shared_ptr<ConfigService> service);
  void Cancel();

 private:
  void Wait();

  boost::asio::signal_set signals_;
  std::shared_ptr<ConfigService> service_;
};

}  // namespace server::config
