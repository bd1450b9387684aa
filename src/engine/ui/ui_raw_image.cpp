/*
 * Draws an image held by plain pointer or by shared ownership; each SetImage replaces pointer,
 * owner and change source together, so nothing of the previous image is left over.
 */
#include "engine/ui/ui_raw_image.h"

namespace engine {

void UiRawImage::SetImage(const Image* image, std::function<PixelRect()> takeChanged) {
  owned_.reset();
  image_ = image;
  takeChanged_ = std::move(takeChanged);
}

void UiRawImage::SetImage(std::shared_ptr<const Image> image) {
  owned_ = std::move(image);
  image_ = owned_.get();
  takeChanged_ = {};
}

void UiRawImage::Draw(DrawContext& context) {
  float a = EffectiveAlpha();
  if (!image_ || a <= 0) return;
  ColorF tint = WithAlpha(color, a);
  if (takeChanged_) {
    // Asked only when something is drawn, so a hidden frame does not use up the record of changed
    // pixels.
    PixelRect changed = takeChanged_();
    context.renderer.DrawImage(*image_, WorldRect(), tint, &changed);
  } else {
    context.renderer.DrawImage(*image_, WorldRect(), tint);
  }
}

}  // namespace engine
