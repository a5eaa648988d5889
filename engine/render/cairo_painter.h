#pragma once
// Paints display objects with cairo: shapes and text for rasterised textures, and whole
// subtrees (images too) for layers of groups that only grow. Internal to the renderer.

#include <cairo.h>

#include <functional>
#include <memory>

#include "engine/display/display_object.h"
#include "engine/render/pixels.h"

namespace engine {

class TextEngine;

struct CairoSurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using CairoSurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;

// A cairo surface (ARGB32, premultiplied) holding a copy of the pixels.
CairoSurfacePtr cairoSurfaceFromPixels(const Pixels& pixels);
// Pixels from a cairo ARGB32 surface.
Pixels pixelsFromCairo(cairo_surface_t* surface);

class CairoPainter {
 public:
  // Finds the decoded picture of an image object (already filtered), or null.
  using ImageSource = std::function<cairo_surface_t*(const DisplayObject& image)>;

  CairoPainter(const TextEngine* text, ImageSource images)
      : text_(text), images_(std::move(images)) {}

  // Whether paintShape() can draw this kind.
  static bool isShape(Kind k) {
    return k == Kind::Rect || k == Kind::RoundedRect || k == Kind::Circle || k == Kind::Line ||
           k == Kind::Text;
  }
  // The area a shape covers in its own space, stroke included.
  static Bounds shapeBounds(const DisplayObject& o);

  // Fill and stroke of one shape in its local space, at full opacity. Text is painted in
  // white when `whiteText`, so its colour can be applied when the texture is drawn.
  void paintShape(cairo_t* cr, const DisplayObject& o, bool whiteText) const;

  // An object and its children, with their transforms, alpha and blend modes, on top of
  // what cr holds. cr's transform maps the parent's space.
  void paintTree(cairo_t* cr, const DisplayObject& o, double alpha) const;

 private:
  const TextEngine* text_;
  ImageSource images_;
};

}  // namespace engine
