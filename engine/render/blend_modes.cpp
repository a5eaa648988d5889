/*
 * Turns the display's blend modes into SDL ones. The fixed modes are composed once in the
 * constructor; of() hands one of them back, or composes a custom mode from its two factors on each
 * call. clearLeavesBeneath() works from the same factors to tell whether wholly clear source
 * pixels can be skipped.
 */
#include "engine/render/blend_modes.h"

namespace engine {

namespace {

SDL_BlendFactor sdlFactor(BlendFactor f) {
  switch (f) {
    case BlendFactor::Zero:
      return SDL_BLENDFACTOR_ZERO;
    case BlendFactor::One:
      return SDL_BLENDFACTOR_ONE;
    case BlendFactor::SrcColor:
      return SDL_BLENDFACTOR_SRC_COLOR;
    case BlendFactor::OneMinusSrcColor:
      return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha:
      return SDL_BLENDFACTOR_SRC_ALPHA;
    case BlendFactor::OneMinusSrcAlpha:
      return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DstColor:
      return SDL_BLENDFACTOR_DST_COLOR;
    case BlendFactor::OneMinusDstColor:
      return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
    case BlendFactor::DstAlpha:
      return SDL_BLENDFACTOR_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha:
      return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
  }
  // A value outside the enum ends up here and counts as a factor of one.
  return SDL_BLENDFACTOR_ONE;
}

SDL_BlendMode compose(SDL_BlendFactor cs, SDL_BlendFactor cd, SDL_BlendFactor as,
                      SDL_BlendFactor ad) {
  return SDL_ComposeCustomBlendMode(cs, cd, SDL_BLENDOPERATION_ADD, as, ad, SDL_BLENDOPERATION_ADD);
}

}  // namespace

BlendModes::BlendModes() {
  // Every texture holds premultiplied alpha.
  normal = compose(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDFACTOR_ONE,
                   SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
  // Multiply darkens what lies beneath and keeps its coverage.
  multiply = compose(SDL_BLENDFACTOR_DST_COLOR, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                     SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE);
  add = compose(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE);
  screen = compose(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR, SDL_BLENDFACTOR_ONE,
                   SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
  // The source's colour is never added: 0.8 in the target under a mask alpha of 0.25 becomes 0.2,
  // colour and alpha alike, so the target stays premultiplied.
  maskIn = compose(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ZERO,
                   SDL_BLENDFACTOR_SRC_ALPHA);
}

SDL_BlendMode BlendModes::of(const BlendMode& m) const {
  switch (m.kind) {
    case BlendMode::Kind::Normal:
      return normal;
    case BlendMode::Kind::Multiply:
      return multiply;
    case BlendMode::Kind::Add:
      return add;
    case BlendMode::Kind::Screen:
      return screen;
    case BlendMode::Kind::Custom: {
      // One pair of factors serves both colour and alpha.
      const SDL_BlendFactor s = sdlFactor(m.src), d = sdlFactor(m.dst);
      return compose(s, d, s, d);
    }
  }
  return normal;
}

bool clearLeavesBeneath(const BlendMode& m) {
  // A clear premultiplied pixel is zero in every channel, so the destination factor of each fixed
  // mode comes to one.
  if (m.kind != BlendMode::Kind::Custom) return true;
  // The source adds nothing; the factor on the destination must be one.
  return m.dst == BlendFactor::One || m.dst == BlendFactor::OneMinusSrcAlpha ||
         m.dst == BlendFactor::OneMinusSrcColor;
}

}  // namespace engine
