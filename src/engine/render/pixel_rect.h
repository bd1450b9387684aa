// A rectangle of pixels [x0, x1) x [y0, y1) in image rows (row 0 at the top):
// the changed part of an image, for partial texture uploads. Plain value.
#pragma once

#include <algorithm>

namespace engine {

struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  // Grows to cover `o` too.
  void Add(const PixelRect& o) {
    if (o.Empty()) return;
    if (Empty()) {
      *this = o;
      return;
    }
    x0 = std::min(x0, o.x0);
    y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1);
    y1 = std::max(y1, o.y1);
  }
};

}  // namespace engine
