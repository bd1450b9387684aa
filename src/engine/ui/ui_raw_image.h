// A UI raw image: shows an engine::Image owned elsewhere (a canvas buffer, a
// decoded doodle) stretched over the element, uploading only when the image
// changed and, when a changed-pixels source is set, only those pixels.
// Catches touches. Main thread only; the image must outlive its use here.
#pragma once

#include <functional>
#include <memory>

#include "engine/image.h"
#include "engine/render/pixel_rect.h"
#include "engine/ui/ui_element.h"

namespace engine {

class UiRawImage : public UiElement {
 public:
  UiRawImage() { raycastTarget = true; }

  ColorF color{1, 1, 1, 1};

  // Shows `image` (not owned); `takeChanged` says which pixels changed since the last call.
  void SetImage(const Image* image, std::function<PixelRect()> takeChanged = {});
  // Shows an image this element keeps alive.
  void SetImage(std::shared_ptr<const Image> image);
  const Image* GetImage() const { return image_; }

  void Draw(DrawContext& context) override;

 private:
  const Image* image_ = nullptr;
  std::shared_ptr<const Image> owned_;
  std::function<PixelRect()> takeChanged_;
};

}  // namespace engine
