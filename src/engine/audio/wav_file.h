// RIFF WAVE bytes of mono 16-bit PCM: how synthesised clips reach SDL_mixer (which
// converts them to the device's format) and how they are written out to listen to.
// Pure functions: any thread.
#pragma once

#include <string>

#include "engine/audio/pcm.h"

namespace engine {

// A canonical 44-byte header followed by the little-endian samples.
std::string EncodeWav(const Pcm16& pcm, int rate);

}  // namespace engine
