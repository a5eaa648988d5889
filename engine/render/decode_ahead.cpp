#include <unordered_map>

#include "engine/render/renderer_impl.h"

namespace engine {

bool Renderer::Impl::needsDecode(const std::string& path, const Filter& filter) {
  if (ImageCache::isMemoryName(path)) return false;
  // A missing file is reported by drawing, as ever; there is nothing to decode.
  const auto stamp = self.images_.stamp(path);
  if (!stamp) return false;
  return !imageTextures.holds(path, filter, *stamp) && !self.images_.holds(path, *stamp);
}

// Goes as drawObject() goes, and as far as it can tell what drawing will decode: into plain
// groups and straight clipping containers. Masked bodies, rotated containers, layers and
// canvases are left to drawing.
void Renderer::Impl::findPictures(const DisplayObject& o, const Matrix& parent, double parentAlpha,
                                  const IRect& clip, const IRect& rc, bool plain,
                                  std::vector<PictureUse>& out) {
  if (!o.isVisible) return;
  const double a = parentAlpha * o.alpha;
  if (a <= 0) return;
  const Matrix m = parent * o.localTransform();
  const auto* c = static_cast<const ObjectCache*>(o.renderCache.get());
  if (c && c->owner != id) c = nullptr;
  if (const auto* g = dynamic_cast<const Group*>(&o)) {
    if (!g->maskPath.get().empty()) {
      const std::string& mask = g->maskPath.get();
      const bool known = c && c->mask && c->maskPath == mask;
      out.push_back({known ? nullptr : &mask, {}, false});
      return;
    }
    if (g->growOnly) return;
    IRect inner = clip;
    if (g->kind() == Kind::Container) {
      const Bounds box = g->localBox();
      if (box.empty() || !axisAligned(m)) return;
      inner = intersect(containerClip(m, box), clip);
      if (inner.empty()) return;
      plain = false;  // nothing in a container hides what lies beneath it
    }
    for (const auto& child : g->children()) findPictures(*child, m, a, inner, rc, plain, out);
    return;
  }
  if (o.kind() != Kind::Image) return;
  const auto& img = static_cast<const Image&>(o);
  const Bounds box = img.localBox();
  if (box.empty() || intersect(outerRect(m.applyToBox(box)), clip).empty()) return;
  const Filter& filter = img.filter.get();
  const bool known = c && ((c->image && c->filter == filter) || c->imageFailed);
  out.push_back({known ? nullptr : &img.path(), filter, plain && mayCover(img, m, rc)});
}

void Renderer::Impl::decodeAhead(const DisplayObject& root, const Matrix& m,
                                 const std::vector<IRect>& rects) {
  std::vector<std::string> paths;
  std::unordered_map<std::string, std::vector<Filter>> filters;
  std::vector<PictureUse> uses;
  for (const IRect& rc : rects) {
    uses.clear();
    findPictures(root, m, 1.0, rc, rc, true, uses);
    // What comes before a picture that may hide everything beneath it might not be drawn;
    // such a picture itself is decoded anyway, to learn whether it does.
    std::size_t from = 0;
    for (std::size_t i = 0; i < uses.size(); ++i)
      if (uses[i].mayCover) from = i;
    for (std::size_t i = 0; i < uses.size(); ++i) {
      const PictureUse& u = uses[i];
      if (!u.path || (i < from && !u.mayCover)) continue;
      auto it = filters.find(*u.path);
      if (it != filters.end() &&
          std::find(it->second.begin(), it->second.end(), u.filter) != it->second.end())
        continue;
      if (!needsDecode(*u.path, u.filter)) continue;
      if (it == filters.end()) {
        it = filters.emplace(*u.path, std::vector<Filter>{}).first;
        paths.push_back(*u.path);
      }
      it->second.push_back(u.filter);
    }
  }
  if (paths.size() < 2) return;
  std::vector<std::int64_t> stamps;
  for (const std::string& p : paths) stamps.push_back(self.images_.stamp(p).value_or(0));
  decoder.decodeAll(paths, self.images_.decoder(), [&](std::size_t i, Result<Pixels> px) {
    const bool ok = px.ok();
    self.images_.offer(paths[i], stamps[i], std::move(px));
    // Failures stay offered for drawing to meet and report, as it would have.
    if (!ok) return;
    for (const Filter& f : filters[paths[i]]) imageTextures.texture(paths[i], f);
  });
}

}  // namespace engine
