// JPEG encode and decode through libjpeg-turbo, and refusal of bad bytes.
#include "engine/jpeg_codec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace engine {
namespace {

// Four flat quadrants: red, green, blue, white (flat areas survive JPEG well).
Image Quadrants(int w, int h) {
  Image img(w, h);
  const Color32 colours[4] = {{220, 30, 30, 255}, {30, 200, 40, 255}, {30, 40, 220, 255}, {255, 255, 255, 255}};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) img.Set(x, y, colours[(y >= h / 2) * 2 + (x >= w / 2)]);
  }
  return img;
}

int MaxChannelError(Color32 a, Color32 b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

TEST(JpegCodec, RoundTripKeepsSizeOrientationAndColours) {
  Image original = Quadrants(64, 48);
  auto encoded = EncodeJpeg(original, 90);
  ASSERT_TRUE(encoded) << encoded.Message();
  EXPECT_EQ(encoded.Value().substr(0, 2), "\xFF\xD8");
  auto decoded = DecodeJpeg(encoded.Value());
  ASSERT_TRUE(decoded) << decoded.Message();
  const Image& img = decoded.Value();
  ASSERT_EQ(img.Width(), 64);
  ASSERT_EQ(img.Height(), 48);
  // Sample the middle of each quadrant: row 0 stays at the top.
  for (auto [x, y] : {std::pair{16, 12}, {48, 12}, {16, 36}, {48, 36}}) {
    EXPECT_LE(MaxChannelError(img.Get(x, y), original.Get(x, y)), 12) << "at " << x << "," << y;
    EXPECT_EQ(img.Get(x, y).a, 255);
  }
}

TEST(JpegCodec, QualityChangesSizeAndIsClamped) {
  Image img = Quadrants(64, 64);
  for (int x = 0; x < 64; ++x) img.Set(x, x, {0, 0, 0, 255});  // some detail to compress
  auto low = EncodeJpeg(img, 5), high = EncodeJpeg(img, 100), below = EncodeJpeg(img, -20),
       above = EncodeJpeg(img, 500);
  ASSERT_TRUE(low && high && below && above);
  EXPECT_LT(low.Value().size(), high.Value().size());
  EXPECT_EQ(below.Value(), EncodeJpeg(img, 1).Value());
  EXPECT_EQ(above.Value(), high.Value());
  EXPECT_FALSE(EncodeJpeg(Image(), 75));
}

TEST(JpegCodec, BadBytesAreRefusedWithAReason) {
  std::string good = EncodeJpeg(Quadrants(32, 32), 80).Value();
  // A header that claims 60000 x 60000 pixels: SOF0 height and width patched.
  std::string huge = good;
  std::size_t sof = huge.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  huge[sof + 5] = huge[sof + 7] = static_cast<char>(0xEA);
  huge[sof + 6] = huge[sof + 8] = static_cast<char>(0x60);

  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"text", "this is not a picture"},
      {"only the start marker", "\xFF\xD8"},
      {"header cut short", good.substr(0, 20)},
      {"claims a huge size", huge},
  };
  for (const Case& c : cases) {
    auto r = DecodeJpeg(c.bytes);
    EXPECT_FALSE(r) << c.name;
    EXPECT_FALSE(r.Error().message.empty()) << c.name;
  }
}

TEST(JpegCodec, TruncatedDataStillDecodesAsFarAsItGoes) {
  std::string good = EncodeJpeg(Quadrants(64, 64), 80).Value();
  std::size_t scan = good.find("\xFF\xDA");  // start of the compressed data
  ASSERT_NE(scan, std::string::npos);
  auto r = DecodeJpeg(good.substr(0, scan + (good.size() - scan) / 2));
  ASSERT_TRUE(r) << r.Message();
  EXPECT_EQ(r.Value().Width(), 64);
}

}  // namespace
}  // namespace engine
