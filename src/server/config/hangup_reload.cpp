/*
 * Reloads the service on each SIGHUP received through the io_context. One async_wait delivers one
 * signal, so the handler calls Wait again; a cancelled wait arrives with an error code and ends
 * the chain.
 */
#include "server/config/hangup_reload.h"

#include <csignal>

#include "server/log.h"

namespace server::config {

HangupReload::HangupReload(boost::asio::io_context& io, std::shared_ptr<ConfigService> service)
    : signals_(io, SIGHUP), service_(std::move(service)) {
  Wait();
}

void HangupReload::Wait() {
  signals_.async_wait([this](boost::system::error_code ec, int) {
    if (ec) return;
    LogInfo("SIGHUP: re-reading the remote configuration");
    service_->Reload();
    Wait();
  });
}

void HangupReload::Cancel() {
  boost::system::error_code ignored;
  signals_.cancel(ignored);
}

}  // namespace server::config
