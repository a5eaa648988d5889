/*
 * Picks the way a frame reaches the window for the window system and driver in use, and works out
 * which rectangles must be redrawn for it. The constructor chooses the mode; after that a frame is
 * a begin(), the caller's drawing, then a present(), which marks the buffer as holding a whole
 * frame. lost() clears that mark, and until the next present() begin() answers with the whole
 * screen. The mode can still change later: away from buffer age when the driver tells none, or to
 * the kept texture on request.
 */
#include "engine/render/presenter.h"

#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/render/damage_tracker.h"

namespace engine {

namespace {

// The buffer's age is asked every frame; frames before the driver has cycled through its
// buffers are of unknown age, so only a long run of them says it never knows.
constexpr int kAgeUnknownFrames = 8;
// Older buffers than this are repainted whole.
constexpr std::size_t kHistory = 3;

// Matches whole words, since one extension name may be the start of another: looking for GL_ab in
// "GL_abc GL_ab" passes over the first hit, which c follows, and accepts the second. A null list
// holds no words. The word must not be empty, or the search would not move on.
bool hasWord(const char* list, const char* word) {
  if (!list) return false;
  const std::size_t n = std::strlen(word);
  for (const char* p = list; (p = std::strstr(p, word)); p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

// The result may be null, so usable() has to be asked before a looked-up pointer is called.
template <typename Fn>
Fn glProc(const char* name) {
  return reinterpret_cast<Fn>(SDL_GL_GetProcAddress(name));
}

}  // namespace

// GLX, declared here: its header brings Xlib's macros (Status, None, Bool) with it.
struct Presenter::Glx {
  using Display = void*;
  using Drawable = unsigned long;
  static constexpr int kScreen = 0x800C;         // GLX_SCREEN
  static constexpr int kBackBufferAge = 0x20F4;  // GLX_BACK_BUFFER_AGE_EXT
  Display (*currentDisplay)() = glProc<Display (*)()>("glXGetCurrentDisplay");
  Drawable (*currentDrawable)() = glProc<Drawable (*)()>("glXGetCurrentDrawable");
  void* (*currentContext)() = glProc<void* (*)()>("glXGetCurrentContext");
  int (*queryContext)(Display, void*, int,
                      int*) = glProc<int (*)(Display, void*, int, int*)>("glXQueryContext");
  const char* (*queryExtensions)(Display, int) =
      glProc<const char* (*)(Display, int)>("glXQueryExtensionsString");
  void (*queryDrawable)(Display, Drawable, int, unsigned*) =
      glProc<void (*)(Display, Drawable, int, unsigned*)>("glXQueryDrawable");
  void (*copySubBuffer)(Display, Drawable, int, int, int, int) =
      glProc<void (*)(Display, Drawable, int, int, int, int)>("glXCopySubBufferMESA");
  // One missing entry point rules GLX out as a whole, and the kept texture stays.
  bool usable() const {
    return currentDisplay && currentDrawable && currentContext && queryContext && queryExtensions &&
           queryDrawable && copySubBuffer;
  }
};

// EGL, likewise declared here, so no platform header is needed to build.
struct Presenter::Egl {
  using Display = void*;
  using Surface = void*;
  static constexpr std::int32_t kExtensions = 0x3055;    // EGL_EXTENSIONS
  static constexpr std::int32_t kDraw = 0x3059;          // EGL_DRAW
  static constexpr std::int32_t kSwapBehavior = 0x3093;  // EGL_SWAP_BEHAVIOR
  static constexpr std::int32_t kPreserved = 0x3094;     // EGL_BUFFER_PRESERVED
  static constexpr std::int32_t kBufferAge = 0x313D;     // EGL_BUFFER_AGE_EXT
  Display (*currentDisplay)() = glProc<Display (*)()>("eglGetCurrentDisplay");
  Surface (*currentSurface)(std::int32_t) =
      glProc<Surface (*)(std::int32_t)>("eglGetCurrentSurface");
  const char* (*queryString)(Display, std::int32_t) =
      glProc<const char* (*)(Display, std::int32_t)>("eglQueryString");
  unsigned (*querySurface)(Display, Surface, std::int32_t, std::int32_t*) =
      glProc<unsigned (*)(Display, Surface, std::int32_t, std::int32_t*)>("eglQuerySurface");
  unsigned (*surfaceAttrib)(Display, Surface, std::int32_t, std::int32_t) =
      glProc<unsigned (*)(Display, Surface, std::int32_t, std::int32_t)>("eglSurfaceAttrib");
  bool usable() const {
    return currentDisplay && currentSurface && queryString && querySurface && surfaceAttrib;
  }
};

const char* presentModeName(PresentMode m) {
  switch (m) {
    case PresentMode::Direct:
      return "direct";
    case PresentMode::SubBufferCopy:
      return "sub-buffer copy";
    case PresentMode::BufferAge:
      return "buffer age";
    case PresentMode::KeptTexture:
      return "kept texture";
  }
  return "?";
}

std::vector<IRect> damageSinceAge(const std::vector<IRect>& damage,
                                  const std::vector<std::vector<IRect>>& history, int age,
                                  IRect screen) {
  // Age 1 means the buffer shows the last frame, so this frame's damage is enough; age 3 adds
  // history[0] and history[1]. With three frames of history the greatest age served is 4: at 5,
  // age - 1 is 4, more than the size, and the whole screen is returned. After lost() the history
  // is shorter, and so is the reach.
  if (age <= 0 || static_cast<std::size_t>(age - 1) > history.size()) return {screen};
  std::vector<IRect> rects = damage;
  for (int i = 0; i < age - 1; ++i)
    for (const IRect& r : history[static_cast<std::size_t>(i)]) DamageTracker::addRect(rects, r);
  return rects;
}

Presenter::Presenter(SDL_Renderer* renderer, std::shared_ptr<TextureOwner> owner)
    : r_(renderer), owner_(std::move(owner)) {
  choose();
  logLine(std::string("render: frames presented by ") + presentModeName(mode_));
}

void Presenter::choose() {
  const char* v = SDL_GetCurrentVideoDriver();
  const std::string video = v ? v : "";
  SDL_RendererInfo info;
  const std::string api = SDL_GetRendererInfo(r_, &info) == 0 ? info.name : "";
  // The kept texture asks nothing of the window's buffer, so it is the starting choice and stays
  // wherever a check below fails.
  mode_ = PresentMode::KeptTexture;
  // The offscreen driver draws into an EGL pbuffer, which swapping leaves as it is.
  if (video == "offscreen") {
    mode_ = PresentMode::Direct;
  } else if (video == "x11" && api == "opengl" &&
             !SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE)) {
    chooseGlx();
  } else if (video == "wayland" || video == "kmsdrm" || video == "android") {
    // These always draw through EGL. (On X, OpenGL ES may come through GLX or EGL; asking
    // the wrong one answers through a stub, so it is left to the kept texture.)
    chooseEgl();
  }
}

void Presenter::chooseGlx() {
  auto glx = std::make_shared<Glx>();
  // Without a current GLX context the answers below would say nothing about this window.
  if (!glx->usable() || !glx->currentContext()) return;
  int screen = 0;
  glx->queryContext(glx->currentDisplay(), glx->currentContext(), Glx::kScreen, &screen);
  const char* ext = glx->queryExtensions(glx->currentDisplay(), screen);
  // Remembered even when buffer age is chosen, because begin() falls back on it if the driver
  // turns out to tell no age.
  canCopySub_ = hasWord(ext, "GLX_MESA_copy_sub_buffer");
  if (hasWord(ext, "GLX_EXT_buffer_age"))
    mode_ = PresentMode::BufferAge;
  else if (canCopySub_)
    mode_ = PresentMode::SubBufferCopy;
  glx_ = std::move(glx);
}

void Presenter::chooseEgl() {
  auto egl = std::make_shared<Egl>();
  if (!egl->usable()) return;
  const Egl::Display d = egl->currentDisplay();
  const Egl::Surface s = egl->currentSurface(Egl::kDraw);
  if (!d || !s) return;
  std::int32_t behavior = 0;
  // Without buffer age, the surface is asked to keep its pixels over a swap and the setting is
  // read back. Direct mode repaints only the damage, so it is taken only when the surface confirms
  // this.
  if (hasWord(egl->queryString(d, Egl::kExtensions), "EGL_EXT_buffer_age"))
    mode_ = PresentMode::BufferAge;
  else if (egl->surfaceAttrib(d, s, Egl::kSwapBehavior, Egl::kPreserved) &&
           egl->querySurface(d, s, Egl::kSwapBehavior, &behavior) && behavior == Egl::kPreserved)
    mode_ = PresentMode::Direct;
  egl_ = std::move(egl);
}

// The texture has not been drawn yet, so lost() makes the next frame fill it whole. A second call
// changes nothing.
void Presenter::useKeptTexture() {
  if (mode_ == PresentMode::KeptTexture) return;
  mode_ = PresentMode::KeptTexture;
  lost();
}

// Answers 0 for an unknown age, which is also what a failed query gives, as age starts at 0. At
// most one of glx_ and egl_ is set, since choose() tries one window system only.
int Presenter::bufferAge() const {
  if (glx_) {
    unsigned age = 0;
    glx_->queryDrawable(glx_->currentDisplay(), glx_->currentDrawable(), Glx::kBackBufferAge, &age);
    return static_cast<int>(age);
  }
  if (egl_) {
    std::int32_t age = 0;
    const Egl::Display d = egl_->currentDisplay();
    if (!egl_->querySurface(d, egl_->currentSurface(Egl::kDraw), Egl::kBufferAge, &age)) return 0;
    return age;
  }
  return 0;
}

Presenter::Frame Presenter::begin(int w, int h, const std::vector<IRect>& damage) {
  const IRect screen{0, 0, w, h};
  // Pixels drawn at another size are of no use. The first frame comes through here too, as w_ and
  // h_ start at 0.
  if (w != w_ || h != h_) {
    lost();
    w_ = w;
    h_ = h;
  }
  Frame f;
  switch (mode_) {
    case PresentMode::Direct:
    case PresentMode::SubBufferCopy:
      f.rects = valid_ ? damage : std::vector<IRect>{screen};
      break;
    case PresentMode::BufferAge: {
      const int age = bufferAge();
      // One known age settles that the driver can tell; an unknown one after that costs a whole
      // repaint but no change of mode. If none has been known, the eighth frame in a row gives
      // buffer age up. lost() leaves both values alone, so the count goes on across a resize.
      knewAge_ = knewAge_ || age > 0;
      unknownAges_ = age > 0 ? 0 : unknownAges_ + 1;
      if (!knewAge_ && unknownAges_ >= kAgeUnknownFrames) {
        // The driver never knows: its buffers cannot be counted on after a swap.
        mode_ = canCopySub_ ? PresentMode::SubBufferCopy : PresentMode::KeptTexture;
        logLine(std::string("render: the driver tells no buffer age; frames presented by ") +
                presentModeName(mode_));
        lost();
        // The mode is no longer BufferAge, so this goes one level deep at most.
        return begin(w, h, damage);
      }
      // Worked out before this frame joins the history, while history_[0] is still the last
      // frame's damage.
      f.rects = valid_ ? damageSinceAge(damage, history_, age, screen) : std::vector<IRect>{screen};
      // What changed in this frame, for the frames that find this buffer again.
      history_.insert(history_.begin(), valid_ ? damage : std::vector<IRect>{screen});
      // New entries go in at the front, so the one dropped is the oldest.
      if (history_.size() > kHistory) history_.pop_back();
      break;
    }
    case PresentMode::KeptTexture:
      // A new texture holds nothing of the screen, so valid_ is cleared with it. If it cannot be
      // made, kept_ stays empty and the next frame tries again.
      if (!kept_ || kept_.width() != w || kept_.height() != h) {
        kept_.reset();
        SDL_Texture* t =
            SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (t) kept_ = GpuTexture(owner_, t, w, h);
        valid_ = false;
      }
      // Without a texture to keep it, every frame draws the whole screen.
      f.target = kept_.get();
      f.rects = valid_ && f.target ? damage : std::vector<IRect>{screen};
      break;
  }
  return f;
}

void Presenter::copyToWindow(const std::vector<IRect>& rects) const {
  // In a window 600 rows high, a rectangle at y 10 with height 20 starts at row 600 - 10 - 20 =
  // 570 from the bottom.
  const Glx::Display d = glx_->currentDisplay();
  const Glx::Drawable drawable = glx_->currentDrawable();
  // GL counts rows from the bottom.
  for (const IRect& rc : rects)
    glx_->copySubBuffer(d, drawable, rc.x, h_ - rc.y - rc.h, rc.w, rc.h);
}

void Presenter::present(const Frame& frame) {
  switch (mode_) {
    case PresentMode::SubBufferCopy:
      // SDL may still hold batched draws; they must reach GL before the copy, or old pixels would
      // be copied.
      SDL_RenderFlush(r_);
      copyToWindow(frame.rects);
      break;
    case PresentMode::KeptTexture:
      if (frame.target) {
        // The copy replaces the window's pixels, so the texture's alpha must not blend with what
        // was there. Both have the same size, so nearest sampling takes each pixel as it is.
        SDL_SetTextureBlendMode(frame.target, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(frame.target, SDL_ScaleModeNearest);
        SDL_RenderCopy(r_, frame.target, nullptr, nullptr);
      }
      // With no target the frame was drawn straight into the window's buffer and only has to be
      // shown.
      SDL_RenderPresent(r_);
      break;
    case PresentMode::Direct:
    case PresentMode::BufferAge:
      SDL_RenderPresent(r_);
      break;
  }
  valid_ = true;
}

// The sizes and the mode stay; the kept texture goes too, so begin() makes a new one when it needs
// it.
void Presenter::lost() {
  valid_ = false;
  history_.clear();
  kept_.reset();
}

Result<Pixels> Presenter::read() {
  if (!valid_) return Error{"no frame drawn yet"};
  if (mode_ == PresentMode::BufferAge) return Error{"the window's buffer was swapped"};
  SDL_Texture* from = mode_ == PresentMode::KeptTexture ? kept_.get() : nullptr;
  // The target and clip are left changed, so the caller must put its own back, as
  // Renderer::readFrame() does.
  SDL_SetRenderTarget(r_, from);
  SDL_RenderSetClipRect(r_, nullptr);
  Pixels px(w_, h_);
  // The pitch of w_ * 4 matches Pixels, whose rows have no padding.
  const int rc = SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, px.rgba.data(), w_ * 4);
  if (rc != 0) return Error{std::string("cannot read pixels: ") + SDL_GetError()};
  return px;
}

}  // namespace engine
