/*
 * Draws the world once per frame by walking its roots depth-first, holding back the UI root so
 * that it ends up on top. Create() builds the renderer and then joins the world's frame hooks,
 * which call Render() and Present(); the destructor leaves them. A screenshot that is due is taken
 * at the end of Render().
 */
#include "engine/render/render_system.h"

#include "engine/log.h"
#include "engine/render/png_writer.h"

namespace engine {
namespace {

constexpr const char* kUiRoot = "Canvas";

}  // namespace

base::Result<std::unique_ptr<RenderSystem>> RenderSystem::Create(World& world, RenderOptions options) {
  std::unique_ptr<RenderSystem> system(new RenderSystem(world, std::move(options)));
  const ScreenInfo& screen = world.Screen();
  auto renderer = Renderer::Create(screen.window, screen.width, screen.height, system->options_.software);
  if (!renderer) return renderer.Error();
  system->renderer_ = std::move(renderer).Value();
  LogInfo(std::string("renderer: ") + (system->renderer_->IsSoftware() ? "software" : "accelerated") + ", " +
          std::to_string(screen.width) + " x " + std::to_string(screen.height));
  // Joined only once the renderer exists, because Render() uses it without a check.
  world.Hooks().Add(*system);
  return system;
}

RenderSystem::~RenderSystem() { world_.Hooks().Remove(*this); }

void RenderSystem::DrawTree(Object& object, DrawContext& context) {
  // An inactive or destroyed object hides its whole subtree, whereas a disabled drawable below is
  // skipped alone.
  if (!object.ActiveSelf() || object.IsDestroyed()) return;
  for (Drawable* d : object.GetComponents<Drawable>()) {
    if (d->Enabled()) d->Draw(context);
  }
  for (Object* child : object.Children()) DrawTree(*child, context);
}

void RenderSystem::Render() {
  ++frames_;
  renderer_->BeginFrame(kDesignSize, options_.bars, options_.background);
  DrawContext context{*renderer_, fonts_};
  Object* ui = nullptr;
  for (Object* root : world_.Roots()) {
    // Only the first root of this name is held back; another one is drawn in its turn among the
    // world-space roots.
    if (!ui && root->Name() == kUiRoot) {
      ui = root;
      continue;
    }
    DrawTree(*root, context);
  }
  if (ui) DrawTree(*ui, context);
  if (options_.screenshotPath.empty() || screenshotWritten_) return;
  // The frame was counted at the top of Render(), so screenshotFrame 1 matches the first one
  // drawn.
  bool due = world_.QuitRequested() || (options_.screenshotFrame > 0 && frames_ == options_.screenshotFrame);
  // Taken before Present(), since SDL doesn't guarantee the back buffer's contents after
  // presenting.
  if (due) TakeScreenshot();
}

void RenderSystem::ScreenshotNextFrame(std::string path) {
  options_.screenshotPath = std::move(path);
  // After 5 drawn frames this asks for frame 6. Clearing the written flag lets a second screenshot
  // through.
  options_.screenshotFrame = frames_ + 1;
  screenshotWritten_ = false;
  screenshotError_ = "the frame was not reached";
}

void RenderSystem::TakeScreenshot() {
  auto pixels = renderer_->ReadPixels();
  base::Status written = pixels ? WritePng(options_.screenshotPath, pixels.Value()) : base::Status(pixels.Error());
  // An empty message stands for success, so the written flag follows from it.
  screenshotError_ = written.Message();
  screenshotWritten_ = screenshotError_.empty();
  if (screenshotWritten_) {
    LogInfo("screenshot written to " + options_.screenshotPath);
  } else {
    LogError("screenshot " + options_.screenshotPath + ": " + screenshotError_);
  }
}

void RenderSystem::Present() {
  renderer_->Present();
  fonts_.Sweep();
}

}  // namespace engine
