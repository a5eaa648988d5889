/*
 * Repaints the parts of the stage that changed and shows them, and draws single objects or the
 * whole screen into pixels for captures and PNG files. renderFrame() runs from the frame loop once
 * attached: it returns early unless something changed, a redraw was forced or a settling frame is
 * due, then collects the damage, asks the presenter where to draw, repaints each rectangle and
 * presents. Events, settings and lost targets ask for a whole repaint through forceNext_. Captures
 * go through drawToPixels() into a texture of their own.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/log.h"
#include "engine/render/renderer_impl.h"

namespace engine {

Renderer::Renderer(RenderDevice& device, Stage& stage, TextEngine* text)
    : device_(device), stage_(stage), text_(text) {
  impl_ = std::make_unique<Impl>(*this, device.renderer(), text);
  stage_.setVisibleArea(viewport().visibleContent());
  // An image that leaves the stage takes its in-memory picture with it: its own cache, the texture
  // and the stored pixels. For a picture from a file the callback stops at the name check, and the
  // file's texture is not dropped here. The kind is tested first, because the cast to Image is
  // unchecked.
  removalObserver_ = stage_.addRemovalObserver([this](DisplayObject& o) {
    impl_->imageTextures.noteReleased();
    if (o.kind() != Kind::Image) return;
    const std::string& path = static_cast<Image&>(o).path();
    if (!ImageCache::isMemoryName(path)) return;
    o.renderCache.reset();
    impl_->imageTextures.drop(path);
    images_.dropMemoryImage(path);
  });
}

namespace {
// Goes down through the children of groups and the recorded objects of canvases, so that caches
// below the given object are cleared as well.
void dropCaches(DisplayObject& o) {
  o.renderCache.reset();
  if (auto* g = dynamic_cast<Group*>(&o))
    for (const auto& c : g->children()) dropCaches(*c);
  if (o.kind() == Kind::Canvas)
    for (const auto& c : static_cast<Canvas&>(o).record()) dropCaches(*c);
}
}  // namespace

Renderer::~Renderer() {
  // The order matters. Detaching first means no frame starts during the teardown, and the removal
  // observer uses impl_, so it must be gone before impl_ is. The texture owner is fetched while
  // impl_ still exists and marked dead after it.
  detach();
  stage_.removeRemovalObserver(removalObserver_);
  dropCaches(stage_.root());
  auto owner = impl_->textures.owner();
  impl_.reset();
  // Objects kept elsewhere may still hold textures; they die with the SDL renderer.
  owner->alive = false;
}

bool Renderer::renderFrame() {
  const Size out = device_.outputSize();
  const int w = static_cast<int>(out.width), h = static_cast<int>(out.height);
  if (w <= 0 || h <= 0) return false;  // minimised
  const bool changed = forceNext_ || lastGeneration_ != displayGeneration() || w != lastOutputW_ ||
                       h != lastOutputH_;
  Impl& im = *impl_;
  // Holds for the early return below; a frame that collects damage sets it anew.
  onlyDecorMoved_ = true;
  if (!changed && !im.settlePending) return false;
  // Must be worked out before the next lines overwrite the values it compares.
  const bool full = forceNext_ || w != lastOutputW_ || h != lastOutputH_;
  forceNext_ = false;
  lastGeneration_ = displayGeneration();
  lastOutputW_ = w;
  lastOutputH_ = h;
  const Viewport vp = Viewport::fillAndCrop(w, h);
  stage_.setVisibleArea(vp.visibleContent());

  ++im.frame;
  im.inexactDrawn = false;
  const IRect screen{0, 0, w, h};
  if (full) im.damage.reset();
  // Collected even when everything is repainted, so the next frame knows what is where.
  std::vector<IRect> rects = im.damage.collect(stage_.root(), vp.matrix(), screen);
  onlyDecorMoved_ = im.damage.decorOnly();
  if (!damageTracking_) rects = {screen};
  // The generation can move without leaving damage on the screen; then nothing is drawn or shown,
  // and a pending settling frame is dropped.
  if (rects.empty()) {
    im.settlePending = false;
    return false;
  }

  SDL_Renderer* r = device_.renderer();
  // The presenter may ask for more than was collected when its buffer lags behind, so the loop
  // below follows its list and not rects.
  const Presenter::Frame shown = im.presenter.begin(w, h, rects);
  const Bounds world{0, 0, static_cast<double>(w), static_cast<double>(h)};
  // A scene's first frame meets many new pictures: decoded together, they cost about the
  // longest one.
  im.decodeAhead(stage_.root(), vp.matrix(), shown.rects);
  for (const IRect& rc : shown.rects) {
    im.setTarget(Impl::Target{shown.target, w, h, true, rc, world});
    // Beneath an opaque picture that covers the rectangle (a background) nothing shows.
    const DisplayObject* cover = im.opaqueCover(stage_.root(), vp.matrix(), 1.0, rc);
    if (!cover) {
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r, byte(clearColor_.r), byte(clearColor_.g), byte(clearColor_.b), 255);
      const SDL_Rect sr{rc.x, rc.y, rc.w, rc.h};
      SDL_RenderFillRect(r, &sr);
    }
    // Set for this rectangle only. Captures call drawObject() too, and must not start from a cover
    // found for a frame.
    im.drawFrom = cover;
    im.drawObject(stage_.root(), vp.matrix(), 1.0);
    im.drawFrom = nullptr;
    stats_.pixelsRepainted += static_cast<std::uint64_t>(rc.area());
  }
  // The window must be the target again, unclipped, before present(): a kept texture cannot be
  // copied while it is itself being drawn to.
  im.setTarget(Impl::Target{nullptr, w, h, false, {}, world});
  images_.dropOffers();
  im.presenter.present(shown);
  // Headless, nothing paces the driver: without waiting it queues frames faster than it
  // rasterises them, and its queue grows without bound.
  if (device_.headless()) im.finish();
  // Shapes drawn from a texture of another size get one more frame once they stop
  // changing, so they end up sharp.
  im.settlePending = im.inexactDrawn;
  im.imageTextures.evictIdle(im.frame);
  im.sharedRasters.sweep(im.frame);
  ++stats_.framesDrawn;
  return true;
}

Result<Pixels> Renderer::readFrame() {
  Impl& im = *impl_;
  // A swapped buffer no longer holds the frame: it is drawn again instead.
  if (im.presenter.mode() == PresentMode::BufferAge && stats_.framesDrawn > 0)
    return captureScreen();
  // read() switches the target and clears the clip, so both are put back, also after an error.
  const Impl::Target saved = im.cur;
  auto px = im.presenter.read();
  im.setTarget(saved);
  return px;
}

// The setting does not move the display generation, so without forcing, renderFrame() could skip
// the redraw.
void Renderer::setTrimClearMargins(bool on) {
  impl_->trimClearMargins = on;
  forceNext_ = true;
}

PresentMode Renderer::presentMode() const {
  return impl_->presenter.mode();
}

void Renderer::useKeptTexture() {
  impl_->presenter.useKeptTexture();
  forceNext_ = true;
}

// Detaching first keeps the renderer on one loop at a time. Only a raw pointer to the loop is
// held, so it must live until detach() or the destructor has run.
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
  // Only the contents of render targets are lost here; other textures survive, so the caches stay.
  if (event.type == SDL_RENDER_TARGETS_RESET) {
    targetsReset();
  } else if (event.type == SDL_RENDER_DEVICE_RESET) {
    // Every texture is gone: start afresh from the files, the shapes and the records.
    dropCaches(stage_.root());
    impl_->imageTextures.clear();
    impl_->sharedRasters.clear();
    targetsReset();
  } else if (event.type == SDL_WINDOWEVENT) {
    switch (event.window.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESIZED:
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_RESTORED:
        // The window's pixels may have gone stale although nothing on the stage changed, so the
        // next frame is forced.
        stage_.setVisibleArea(viewport().visibleContent());
        forceNext_ = true;
        break;
      default:
        break;
    }
  }
}

// What was drawn into targets no longer counts, so the damage record, the presenter's buffer and
// the pooled targets are all forgotten. After a device reset this runs once the caches are
// dropped.
void Renderer::targetsReset() {
  ++impl_->targetsEpoch;
  impl_->damage.reset();
  impl_->presenter.lost();
  impl_->targetPool.clear();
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

Result<Pixels> Renderer::renderObject(const DisplayObject& object, Bounds region) {
  if (region.empty()) return Error{"nothing to render: the object has no area"};
  const double k = deviceScale();
  // Rounded, but at least one pixel: a region 0.2 wide at scale 2 gives 0.4, which rounds to 0 and
  // is raised to 1.
  const int w = std::max(1, static_cast<int>(std::lround(region.width() * k)));
  const int h = std::max(1, static_cast<int>(std::lround(region.height() * k)));
  // The right-hand matrix applies first: the region's corner moves to the origin, then everything
  // is scaled. At scale 2, with the region starting at x 30, a point at 50 lands on pixel 40.
  const Matrix fromContent = Matrix::scale(k, k) * Matrix::translate(-region.xMin, -region.yMin);
  Matrix base = fromContent;
  double alpha = 1;
  if (const Group* p = object.parent()) {
    // The object is drawn without its ancestors, so their placement and opacity are worked in
    // here: a parent at 0.5 under a root at 0.5 gives 0.25. The object's own alpha is not in the
    // product.
    base = base * p->contentTransform();
    for (const DisplayObject* q = p; q; q = q->parent()) alpha *= q->alpha;
  }
  return impl_->drawToPixels(w, h, {0, 0, 0, 0}, fromContent,
                             [&] { impl_->drawObject(object, base, alpha); });
}

// Draws the stage as it is now, which may be ahead of the last frame shown, over the opaque clear
// colour.
Result<Pixels> Renderer::captureScreen() {
  const Size out = device_.outputSize();
  const Viewport vp = viewport();
  return impl_->drawToPixels(static_cast<int>(out.width), static_cast<int>(out.height),
                             {clearColor_.r, clearColor_.g, clearColor_.b, 1}, vp.matrix(),
                             [&] { impl_->drawObject(stage_.root(), vp.matrix(), 1.0); });
}

Result<Pixels> Renderer::captureRegion(Bounds region) {
  if (region.empty()) return Error{"nothing to capture: empty region"};
  const double k = deviceScale();
  const int w = std::max(1, static_cast<int>(std::lround(region.width() * k)));
  const int h = std::max(1, static_cast<int>(std::lround(region.height() * k)));
  // Drawing starts at the stage's root, so unlike renderObject() this shows everything that lies
  // in the region.
  const Matrix base = Matrix::scale(k, k) * Matrix::translate(-region.xMin, -region.yMin);
  return impl_->drawToPixels(w, h, {clearColor_.r, clearColor_.g, clearColor_.b, 1}, base,
                             [&] { impl_->drawObject(stage_.root(), base, 1.0); });
}

Status Renderer::saveObjectPng(const DisplayObject& object, const std::string& path) {
  return saveObjectPng(object, object.contentBounds(), path);
}

Status Renderer::saveObjectPng(const DisplayObject& object, Bounds region,
                               const std::string& path) {
  auto px = renderObject(object, region);
  if (!px) return Error{px.error()};
  Status s = savePng(*px, path);
  // Done whether or not the save worked, since images_ may still hold what the path had before.
  images_.forget(path);
  return s;
}

Status Renderer::saveScreenPng(const std::string& path) {
  auto px = captureScreen();
  if (!px) return Error{px.error()};
  Status s = savePng(*px, path);
  images_.forget(path);
  return s;
}

ImagePtr Renderer::captureScreenImage(Group* parent) {
  auto px = captureScreen();
  // A failure is logged and answered with null, so callers must check the result.
  if (!px) {
    logLine("captureScreen: " + px.error());
    return nullptr;
  }
  // The pixels are at output resolution, but the image is sized in content units, so it covers
  // just the area it shows.
  const Bounds vis = viewport().visibleContent();
  const std::string name = images_.addMemoryImage(std::move(*px), {vis.width(), vis.height()});
  auto img = Image::make(name, {vis.width(), vis.height()});
  // The visible area need not start at 0: from -100 to 1124 the middle is 512, not half the width,
  // 612.
  img->x = (vis.xMin + vis.xMax) / 2;
  img->y = (vis.yMin + vis.yMax) / 2;
  stage_.adopt(parent, img);
  return img;
}

std::size_t Renderer::pictureTextureCount() const {
  return impl_->imageTextures.size();
}

int Renderer::maxTextureSize() const {
  return impl_->textures.maxSide();
}

}  // namespace engine
