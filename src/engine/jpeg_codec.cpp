/*
 * Converts between JPEG bytes and Image, and hands TurboJPEG's own reason back when a step fails.
 * Each call makes its own codec handle, which Handle destroys on every return path. DecodeJpeg
 * reads the header first, so the size is checked before memory for the pixels is allocated.
 */
#include "engine/jpeg_codec.h"

#include <turbojpeg.h>

#include <algorithm>
#include <memory>

namespace engine {
namespace {

struct HandleCloser {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

std::string Reason(tjhandle handle) { return tjGetErrorStr2(handle); }

}  // namespace

base::Result<Image> DecodeJpeg(std::string_view bytes) {
  Handle handle(tjInitDecompress());
  if (!handle) return base::Fail(std::string("cannot start the JPEG decoder: ") + tjGetErrorStr2(nullptr));
  if (bytes.empty()) return base::Fail("no bytes");
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(handle.get(), data, bytes.size(), &width, &height, &subsampling, &colorspace) != 0) {
    return base::Fail("not a JPEG: " + Reason(handle.get()));
  }
  // Widened before multiplying, as the product of two ints could overflow. 4096 x 4096 is just
  // accepted; 4097 x 4096 is refused.
  if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxJpegPixels) {
    return base::Fail("JPEG too large: " + std::to_string(width) + " x " + std::to_string(height));
  }
  Image image(width, height, {0, 0, 0, 255});
  // A failure that is not fatal is a warning, for example about a file cut short, and the image is
  // still returned.
  if (tjDecompress2(handle.get(), data, bytes.size(), image.MutableData(), width, 0, height, TJPF_RGBA, 0) != 0 &&
      tjGetErrorCode(handle.get()) == TJERR_FATAL) {
    return base::Fail("cannot decode the JPEG: " + Reason(handle.get()));
  }
  // Writing through MutableData leaves the version unchanged, so it is raised here.
  image.Touch();
  return image;
}

base::Result<std::string> EncodeJpeg(const Image& image, int quality) {
  if (image.Empty()) return base::Fail("cannot encode an empty image");
  Handle handle(tjInitCompress());
  if (!handle) return base::Fail(std::string("cannot start the JPEG encoder: ") + tjGetErrorStr2(nullptr));
  unsigned char* out = nullptr;
  unsigned long size = 0;
  int rc = tjCompress2(handle.get(), image.Data(), image.Width(), image.Width() * 4, image.Height(), TJPF_RGBX,
                       &out, &size, TJSAMP_420, std::clamp(quality, 1, 100), 0);
  // TurboJPEG allocated this buffer, so tjFree must release it, on the failure path too.
  std::unique_ptr<unsigned char, decltype(&tjFree)> owned(out, &tjFree);
  if (rc != 0) return base::Fail("cannot encode the JPEG: " + Reason(handle.get()));
  return std::string(reinterpret_cast<const char*>(out), size);
}

}  // namespace engine
