#include "engine/render/renderer.h"

#include "engine/text/text_engine.h"

namespace engine {

struct Renderer::Impl {};

Renderer::Renderer(RenderDevice& device, Stage& stage, TextEngine* text)
    : device_(device), stage_(stage), text_(text), impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() {
  detach();
}

bool Renderer::renderFrame() {
  const Size out = device_.outputSize();
  const int w = static_cast<int>(out.width), h = static_cast<int>(out.height);
  if (!forceNext_ && lastGeneration_ == displayGeneration() && w == lastOutputW_ &&
      h == lastOutputH_)
    return false;
  forceNext_ = false;
  lastGeneration_ = displayGeneration();
  lastOutputW_ = w;
  lastOutputH_ = h;
  stage_.setVisibleArea(viewport().visibleContent());
  SDL_Renderer* r = device_.renderer();
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  ++stats_.framesDrawn;
  return true;
}

void Renderer::attach(FrameLoop& loop) {
  detach();
  loop_ = &loop;
  loopHook_ = loop.add(FramePhase::Render, [this] { renderFrame(); });
}

void Renderer::detach() {
  if (loop_) loop_->remove(loopHook_);
  loop_ = nullptr;
}

void Renderer::handleEvent(const SDL_Event& event) {
  if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET)
    targetsReset();
  if (event.type == SDL_WINDOWEVENT) forceNext_ = true;
}

void Renderer::targetsReset() {
  forceNext_ = true;
}

double Renderer::deviceScale() const {
  return viewport().scale;
}
Viewport Renderer::viewport() const {
  return device_.outputViewport();
}

Result<Pixels> Renderer::renderObject(const DisplayObject& object) {
  return renderObject(object, object.contentBounds());
}
Result<Pixels> Renderer::renderObject(const DisplayObject&, Bounds) {
  return Error{"not yet"};
}
Result<Pixels> Renderer::captureScreen() {
  return Error{"not yet"};
}
Result<Pixels> Renderer::captureRegion(Bounds) {
  return Error{"not yet"};
}
Status Renderer::saveObjectPng(const DisplayObject& object, const std::string& path) {
  return saveObjectPng(object, object.contentBounds(), path);
}
Status Renderer::saveObjectPng(const DisplayObject& object, Bounds region,
                               const std::string& path) {
  auto px = renderObject(object, region);
  if (!px) return Error{px.error()};
  images_.forget(path);
  return savePng(*px, path);
}
Status Renderer::saveScreenPng(const std::string& path) {
  auto px = captureScreen();
  if (!px) return Error{px.error()};
  images_.forget(path);
  return savePng(*px, path);
}
ImagePtr Renderer::captureScreenImage(Group*) {
  return nullptr;
}

}  // namespace engine
