/*
 * Turns a string and a style into a Pango layout, then measures it, counts its lines or draws it.
 * measure, lineCount and draw each build a fresh layout through Impl::layout and drop it on
 * return, so equal input gives them the same line breaks. The layouts share one font map and one
 * context. draw adapts that context to its cairo target and clears the matrix again before it
 * returns, because later measuring depends on it. rasterise measures first to size its surface,
 * then calls draw through a scaled cairo context.
 */
#include "engine/text/text_engine.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <cmath>

namespace engine {

namespace {

// Pango tries the families in order, glyph by glyph, so the second name serves characters the
// first lacks.
constexpr const char* kSystemFamilies = "Andika, Lohit Devanagari";

// A PangoLayout is a reference-counted GObject: it is released with g_object_unref, not delete.
struct LayoutDeleter {
  void operator()(PangoLayout* l) const { g_object_unref(l); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;

}  // namespace

struct TextEngine::Impl {
  PangoFontMap* fontMap = nullptr;
  PangoContext* context = nullptr;

  Impl() {
    fontMap = pango_cairo_font_map_new();
    context = pango_font_map_create_context(fontMap);
    // Unhinted outlines and metrics: a layout keeps its size at every device scale.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(context, 72);
    // Glyph advances keep their fractions. Rounded to whole units, they would add up to widths
    // that differ from one scale to another.
    pango_context_set_round_glyph_positions(context, FALSE);
    // Fontconfig reads its configuration on a thread of Pango's from here on; nothing waits
    // for it until the first text is laid out.
  }

  // Compares names without regard to ASCII case. Only the array is freed; the family objects in it
  // belong to the font map.
  bool hasFamily(const char* name) const {
    PangoFontFamily** families = nullptr;
    int n = 0;
    pango_font_map_list_families(fontMap, &families, &n);
    bool found = false;
    for (int i = 0; i < n && !found; ++i)
      found = g_ascii_strcasecmp(pango_font_family_get_name(families[i]), name) == 0;
    g_free(families);
    return found;
  }

  ~Impl() {
    g_object_unref(context);
    g_object_unref(fontMap);
  }

  LayoutPtr layout(const std::string& text, const TextStyle& style) const {
    LayoutPtr l(pango_layout_new(context));
    PangoFontDescription* desc = pango_font_description_new();
    // An empty font gives the system list alone; a font "X" gives "X, Andika, Lohit Devanagari",
    // so a missing X falls through to the system fonts.
    const std::string family =
        style.font.empty() ? std::string(kSystemFamilies) : style.font + ", " + kSystemFamilies;
    pango_font_description_set_family(desc, family.c_str());
    // Absolute sizes are in Pango units, 1024 to a content unit: size 24 becomes 24576. Sizes
    // below 1, zero and negative ones included, are raised to 1.
    pango_font_description_set_absolute_size(desc, std::max(1.0, style.fontSize) * PANGO_SCALE);
    pango_font_description_set_weight(desc, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(l.get(), desc);
    pango_font_description_free(desc);
    // Without a width Pango breaks only at line ends in the text itself. With one, it breaks
    // between words, and inside a word only when the word alone is too wide.
    if (style.wrapWidth > 0) {
      pango_layout_set_width(l.get(), static_cast<int>(std::lround(style.wrapWidth * PANGO_SCALE)));
      pango_layout_set_wrap(l.get(), PANGO_WRAP_WORD_CHAR);
    }
    PangoAlignment align = PANGO_ALIGN_CENTER;
    if (style.align == TextStyle::Align::Left) align = PANGO_ALIGN_LEFT;
    if (style.align == TextStyle::Align::Right) align = PANGO_ALIGN_RIGHT;
    pango_layout_set_alignment(l.get(), align);
    pango_layout_set_text(l.get(), text.data(), static_cast<int>(text.size()));
    return l;
  }
};

TextEngine::TextEngine() : impl_(std::make_unique<Impl>()) {}
TextEngine::~TextEngine() = default;

const char* TextEngine::systemFontFamilies() {
  return kSystemFamilies;
}
bool TextEngine::hasSystemFont() const {
  return impl_->hasFamily("Andika");
}

Size TextEngine::measure(const std::string& text, const TextStyle& style) const {
  auto l = impl_->layout(text, style);
  PangoRectangle logical;
  // The logical box, not the ink box: it covers full line height and spaces, so the size does not
  // depend on which letters have tails.
  pango_layout_get_extents(l.get(), nullptr, &logical);
  double w = static_cast<double>(logical.width) / PANGO_SCALE;
  const double h = static_cast<double>(logical.height) / PANGO_SCALE;
  if (style.wrapWidth > 0) w = style.wrapWidth;
  return {w, h};
}

TextMeasurer TextEngine::measurer() const {
  return [this](const std::string& text, const TextStyle& style) { return measure(text, style); };
}

int TextEngine::lineCount(const std::string& text, const TextStyle& style) const {
  return pango_layout_get_line_count(impl_->layout(text, style).get());
}

void TextEngine::draw(cairo_t* cr, const std::string& text, const TextStyle& style,
                      Color color) const {
  auto l = impl_->layout(text, style);
  PangoRectangle logical;
  pango_layout_get_extents(l.get(), nullptr, &logical);
  cairo_save(cr);
  // Unwrapped text: the box starts at the logical left edge (x may be non-zero for some
  // scripts); wrapped text is aligned inside the wrap width by Pango itself.
  const double dx = style.wrapWidth > 0 ? 0 : -static_cast<double>(logical.x) / PANGO_SCALE;
  cairo_translate(cr, dx, -static_cast<double>(logical.y) / PANGO_SCALE);
  cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
  // Takes cr's transform and surface options into the shared context; the layout must then be
  // told, or it would show lines computed for the old context.
  pango_cairo_update_context(cr, impl_->context);
  pango_layout_context_changed(l.get());
  pango_cairo_show_layout(cr, l.get());
  cairo_restore(cr);
  // Measuring happens in content units; drop the device transform the context took from cr.
  pango_context_set_matrix(impl_->context, nullptr);
}

cairo_surface_t* TextEngine::rasterise(const std::string& text, const TextStyle& style, Color color,
                                       double scale) const {
  const Size box = measure(text, style);
  // Rounded up so that no edge is cut off: a width of 100.2 at scale 2 gives 201 pixels. Empty
  // text has no width and still gets one pixel.
  const int w = std::max(1, static_cast<int>(std::ceil(box.width * scale)));
  const int h = std::max(1, static_cast<int>(std::ceil(box.height * scale)));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  draw(cr, text, style, color);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return surface;
}

}  // namespace engine
