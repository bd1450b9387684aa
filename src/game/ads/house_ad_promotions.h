// What the house advertisement promotes: the game's own features, one card per show
// in turn. Constants only: any thread.
#pragma once

#include <array>
#include <cstdint>

namespace quibbo {

struct HousePromotion {
  const char* headline;
  const char* body;
  std::uint32_t accent;  // 0xRRGGBB from the pen palette
};

inline constexpr std::array<HousePromotion, 4> kHousePromotions = {{
    {"みんなでお絵かきクイズ", "最大4人でオンライン対戦！\n描いて、当てて、盛り上がろう", 0xFF8A1E},
    {"ひとりでも遊べる", "みんなが描いたイラストを\nクイズで当てよう", 0x2E8BEA},
    {"じゆうにお絵かき", "13色と3本のペンで描いて\n名前をつけて公開しよう", 0x3DBB5A},
    {"チャットで応援", "かわいいスタンプとサウンドで\nマッチを盛り上げよう", 0xE84A4A},
}};

inline const HousePromotion& PromotionFor(int show) {
  return kHousePromotions[static_cast<std::size_t>(show) % kHousePromotions.size()];
}

}  // namespace quibbo
