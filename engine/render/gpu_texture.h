#pragma once
// Owning handle of an SDL texture. Textures die with their SDL_Renderer, so handles that
// outlive the renderer (kept in display objects) must not free them twice.

#include <SDL2/SDL.h>

#include <memory>
#include <utility>

namespace engine {

struct TextureOwner {
  SDL_Renderer* renderer = nullptr;
  bool alive = true;
};

class GpuTexture {
 public:
  GpuTexture() = default;
  GpuTexture(std::shared_ptr<TextureOwner> owner, SDL_Texture* t, int w, int h)
      : owner_(std::move(owner)), tex_(t), w_(w), h_(h) {}
  ~GpuTexture() { reset(); }
  GpuTexture(GpuTexture&& o) noexcept { *this = std::move(o); }
  GpuTexture& operator=(GpuTexture&& o) noexcept {
    if (this != &o) {
      reset();
      owner_ = std::move(o.owner_);
      tex_ = std::exchange(o.tex_, nullptr);
      w_ = o.w_;
      h_ = o.h_;
    }
    return *this;
  }
  GpuTexture(const GpuTexture&) = delete;
  GpuTexture& operator=(const GpuTexture&) = delete;

  void reset() {
    if (tex_ && owner_ && owner_->alive) SDL_DestroyTexture(tex_);
    tex_ = nullptr;
    w_ = h_ = 0;
  }
  SDL_Texture* get() const { return owner_ && owner_->alive ? tex_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  int width() const { return w_; }
  int height() const { return h_; }
  std::size_t bytes() const { return static_cast<std::size_t>(w_) * h_ * 4; }

 private:
  std::shared_ptr<TextureOwner> owner_;
  SDL_Texture* tex_ = nullptr;
  int w_ = 0, h_ = 0;
};

}  // namespace engine
