// The game's one visual language as values, and its only palette: paper,
// ink, card white, the accents, muted text, the shadow of cards, the four
// text sizes and the corner radius.
// Constant data; any thread.
#pragma once

#include "engine/render/vector_math.h"

namespace quibbo::look {

inline constexpr engine::ColorF paper{1.0f, 0.973f, 0.925f, 1};  // #FFF8EC
inline constexpr engine::ColorF ink{0.227f, 0.165f, 0.102f, 1};  // #3A2A1A
inline constexpr engine::ColorF card{1, 1, 1, 1};
inline constexpr engine::ColorF orange{1.0f, 0.56f, 0.12f, 1};
inline constexpr engine::ColorF blue{0.16f, 0.52f, 0.98f, 1};
inline constexpr engine::ColorF green{0.22f, 0.74f, 0.36f, 1};
inline constexpr engine::ColorF red{0.95f, 0.3f, 0.3f, 1};
inline constexpr engine::ColorF yellow{1.0f, 0.8f, 0.16f, 1};
inline constexpr engine::ColorF muted{0.55f, 0.48f, 0.42f, 1};  // secondary text, waiting steps
inline constexpr engine::ColorF shadow{0.35f, 0.22f, 0.1f, 0.2f};

inline constexpr float small = 32, body = 44, large = 64, huge = 96;
inline constexpr float corner = 24;
inline constexpr float margin = 40;

}  // namespace quibbo::look
