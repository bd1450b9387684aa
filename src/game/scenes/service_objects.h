// The long-lived service objects that come with the first scene: the sound
// service, the room-service connection (OnlineManager), the remote
// configuration (FbService: client and FbManager) and the backend account
// (NCUser). Each is made only while its static I is empty, so a scene loaded
// again finds the ones already running. Their start (fetch, log-in or
// sign-up) begins as they are made; call after the scene's "Canvas" exists,
// which their panels open under. Main thread only.
#pragma once

#include "engine/world.h"

namespace quibbo {

void EnsureServiceObjects(engine::World& world);

}  // namespace quibbo
