/*
 * Wraps one client request in its user interface. The completion owns the moved `retry` and
 * `done`, so they live on after the caller has returned.
 */
#include "game/backend/nc_record_io.h"

#include <optional>

#include "game/backend/nc_client.h"
#include "game/backend/nc_panels.h"

namespace quibbo {

using net::backend::BackendError;

void SaveRecord(const NcObject& record, bool repeat, std::function<void()> retry, std::function<void()> done) {
  NcPanels::LoadingId loading = CurrentNcPanels().ShowLoading();
  NcClient::Get().Save(record, [loading, repeat, retry = std::move(retry), done = std::move(done)](
                                   const std::optional<BackendError>& error) {
    CurrentNcPanels().HideLoading(loading);
    // Without `repeat` an error falls through to `done`, so `done` does not prove that the record
    // was saved.
    if (error && repeat) return CurrentNcPanels().ShowNcmbError(*error, retry);
    if (done) done();
  });
}

void FetchRecord(const NcObject& record, bool loadingIcon, std::function<void()> retry, std::function<void()> done) {
  // Stays empty when no overlay was asked for, which tells the completion there is nothing to
  // hide.
  std::optional<NcPanels::LoadingId> loading;
  if (loadingIcon) loading = CurrentNcPanels().ShowLoading();
  NcClient::Get().Fetch(record, [loading, retry = std::move(retry), done = std::move(done)](
                                    const std::optional<BackendError>& error) {
    if (loading) CurrentNcPanels().HideLoading(*loading);
    if (error) return CurrentNcPanels().ShowNcmbError(*error, retry);
    if (done) done();
  });
}

}  // namespace quibbo
