// JPEG to and from engine::Image, through libjpeg-turbo's TurboJPEG API.
// Decoding takes untrusted bytes: it never crashes on them and refuses images
// too large to hold. Thread-safe: every call uses its own codec handle.
#pragma once

#include <string>
#include <string_view>

#include "base/status.h"
#include "engine/image.h"

namespace engine {

// Largest image DecodeJpeg accepts, in pixels (64 MB as RGBA).
inline constexpr long long kMaxJpegPixels = 4096LL * 4096LL;

// An RGBA image (alpha 255), row 0 at the top; the reason when the bytes are
// not a JPEG this decoder can read. A damaged tail still decodes (as far as it goes).
base::Result<Image> DecodeJpeg(std::string_view bytes);

// Baseline JPEG of the image's RGB (alpha is dropped), 4:2:0 chroma, quality 1..100
// (clamped). Fails for an empty image.
base::Result<std::string> EncodeJpeg(const Image& image, int quality = 75);

}  // namespace engine
