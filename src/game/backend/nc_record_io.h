// The save and fetch flow that the artist and doodle records share: the
// loading overlay while the request runs, and on failure either the backend
// error panel whose button runs `retry` or, for a save without repeat, silent
// loss. Completions run on the main thread through the backend client's pump.
// Main thread only.
#pragma once

#include <functional>

#include "game/backend/nc_extension.h"

namespace quibbo {

// Saves `record` behind a loading overlay. On failure with `repeat` the error
// panel opens and `retry` is its button; otherwise (success, or failure without
// repeat) `done` runs.
void SaveRecord(const NcObject& record, bool repeat, std::function<void()> retry, std::function<void()> done);

// Fetches `record`, behind a loading overlay when `loadingIcon` is set. On
// failure the error panel opens with `retry` as its button; on success `done` runs.
void FetchRecord(const NcObject& record, bool loadingIcon, std::function<void()> retry, std::function<void()> done);

}  // namespace quibbo
