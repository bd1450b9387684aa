/*
 * Wraps one client request in host calls: the overlay's id is taken before the request starts and
 * captured by the completion, which closes the overlay and then picks one way on.
 */
#include "game/backend/nc_record_io.h"

#include <optional>

#include "game/backend/nc_client.h"
#include "game/backend/nc_host.h"

namespace quibbo {

using net::backend::BackendError;

void SaveRecord(const NcObject& record, bool repeat, std::function<void()> retry, std::function<void()> done) {
  NcHost::LoadingId loading = NcHostSlot::Current().ShowLoading();
  NcClient::Get().Save(record, [loading, repeat, retry = std::move(retry),
                                done = std::move(done)](const std::optional<BackendError>& error) {
    // Closed before anything else, so that `retry` or `done` may start another request with an
    // overlay of its own.
    NcHostSlot::Current().HideLoading(loading);
    if (error && repeat) return NcHostSlot::Current().ShowNcmbError(*error, retry);
    if (done) done();
  });
}

void FetchRecord(const NcObject& record, bool loadingIcon, std::function<void()> retry,
                 std::function<void()> done) {
  // Stays empty without the icon, which tells the completion that there is nothing to hide.
  std::optional<NcHost::LoadingId> loading;
  if (loadingIcon) loading = NcHostSlot::Current().ShowLoading();
  NcClient::Get().Fetch(record, [loading, retry = std::move(retry),
                                 done = std::move(done)](const std::optional<BackendError>& error) {
    if (loading) NcHostSlot::Current().HideLoading(*loading);
    if (error) return NcHostSlot::Current().ShowNcmbError(*error, retry);
    if (done) done();
  });
}

}  // namespace quibbo
