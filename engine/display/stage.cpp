/*
 * Builds the two-layer display tree, makes the objects that go into it and passes on news of their
 * removal. The factories share one path: make the object, set its position or size, then insert it
 * into the given parent or, failing that, the scene layer. Images first go through the path
 * resolver and the image probe, and nothing is made if either fails. The resolver, probe and text
 * measurer are replaceable functions, so a new one affects only later calls.
 */
#include "engine/display/stage.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/log.h"

namespace engine {

namespace {

// Decodes the whole picture just to read its size; the pixels are freed at once.
Result<Size> decodeForSize(const std::string& path) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return Error{"cannot load image " + path + ": " + IMG_GetError()};
  Size size{static_cast<double>(s->w), static_cast<double>(s->h)};
  SDL_FreeSurface(s);
  return size;
}

// Takes each byte as half the font size wide and each line as 1.2 times as high. Ten bytes at size
// 20 give 100 by 24; with a wrap width of 40 they need ceil(2.5) = 3 lines, so 40 by 72.
Size guessTextSize(const std::string& text, const TextStyle& style) {
  double w = 0.5 * style.fontSize * static_cast<double>(text.size());
  double lines = 1;
  if (style.wrapWidth > 0 && w > style.wrapWidth) {
    lines = std::ceil(w / style.wrapWidth);
    w = style.wrapWidth;
  }
  return {w, lines * style.fontSize * 1.2};
}

}  // namespace

Stage::Stage()
    : resolvePath_([](const std::string& p, BaseDir) -> Result<std::string> { return p; }),
      probeImage_(decodeForSize),
      measureText_(guessTextSize) {
  root_ = Group::make();
  root_->name = "stage";
  // The root gets its stage before the layers go in, because insert hands children the stage their
  // parent has at that moment. The scene layer is inserted first and so lies under the overlay.
  root_->setStage(this);
  sceneLayer_ = newGroup(root_.get());
  sceneLayer_->name = "sceneLayer";
  overlayLayer_ = newGroup(root_.get());
  overlayLayer_->name = "overlayLayer";
}

Stage::~Stage() {
  // Objects the app still holds must not call back into a stage that is gone.
  observers_.clear();
  // Walks the tree with its own stack while root_ still holds it, clearing the stage pointer of
  // every object in it.
  std::vector<DisplayObject*> stack{root_.get()};
  while (!stack.empty()) {
    DisplayObject* o = stack.back();
    stack.pop_back();
    o->stage_ = nullptr;
    if (o->kind() == Kind::Group || o->kind() == Kind::Container)
      for (const auto& c : static_cast<Group*>(o)->children()) stack.push_back(c.get());
  }
}

Result<std::string> Stage::resolvePath(const std::string& path, BaseDir base) const {
  return resolvePath_(path, base);
}

void Stage::adopt(Group* parent, const DisplayPtr& object) {
  (parent ? parent : sceneLayer_.get())->insert(object);
}

GroupPtr Stage::newGroup(Group* parent) {
  auto g = Group::make();
  if (parent)
    parent->insert(g);
  else if (sceneLayer_)
    sceneLayer_->insert(g);
  return g;
}

std::shared_ptr<Container> Stage::newContainer(Group* parent, double w, double h) {
  auto c = Container::make(w, h);
  adopt(parent, c);
  return c;
}

ImagePtr Stage::newImage(Group* parent, const std::string& path, BaseDir base) {
  auto resolved = resolvePath(path, base);
  if (!resolved) {
    logLine("newImage: " + resolved.error());
    return nullptr;
  }
  auto size = probeImage_(*resolved);
  if (!size) {
    logLine("newImage: " + size.error());
    return nullptr;
  }
  auto img = Image::make(*resolved, *size);
  adopt(parent, img);
  return img;
}

ImagePtr Stage::newImageRect(Group* parent, const std::string& path, double w, double h,
                             BaseDir base) {
  auto img = newImage(parent, path, base);
  if (img) {
    // Only the drawn size changes; naturalSize() still tells the file's own pixels.
    img->boxWidth = w;
    img->boxHeight = h;
  }
  return img;
}

std::shared_ptr<Rect> Stage::newRect(Group* parent, double x, double y, double w, double h) {
  auto r = Rect::make(w, h);
  r->x = x;
  r->y = y;
  adopt(parent, r);
  return r;
}

std::shared_ptr<Rect> Stage::newRoundedRect(Group* parent, double x, double y, double w, double h,
                                            double radius) {
  auto r = Rect::make(w, h, radius);
  r->x = x;
  r->y = y;
  adopt(parent, r);
  return r;
}

std::shared_ptr<Circle> Stage::newCircle(Group* parent, double x, double y, double radius) {
  auto c = Circle::make(radius);
  c->x = x;
  c->y = y;
  adopt(parent, c);
  return c;
}

std::shared_ptr<Line> Stage::newLine(Group* parent, Point from, Point to) {
  auto l = Line::make(from, to);
  adopt(parent, l);
  return l;
}

std::shared_ptr<Text> Stage::newText(Group* parent, const std::string& text, double x, double y,
                                     TextStyle style) {
  // The text keeps its own copy of the measurer, so a later setTextMeasurer does not reach it.
  auto t = Text::make(text, style, measureText_);
  t->x = x;
  t->y = y;
  adopt(parent, t);
  return t;
}

std::shared_ptr<Canvas> Stage::newCanvas(Group* parent, double w, double h) {
  auto c = Canvas::make(w, h);
  adopt(parent, c);
  return c;
}

bool Stage::setMask(Group& group, const std::string& path, BaseDir base) {
  auto resolved = resolvePath(path, base);
  // Only the file's existence is checked, not whether it decodes. On failure the group keeps the
  // mask it had.
  if (!resolved || !std::filesystem::exists(*resolved)) {
    logLine("setMask: cannot find mask " + path);
    return false;
  }
  group.maskPath = *resolved;
  return true;
}

std::uint64_t Stage::addRemovalObserver(RemovalObserver o) {
  // Ids start at 1 and are not used again after a removal, so an old id cannot hit a newer
  // observer.
  observers_.emplace_back(nextObserver_, std::move(o));
  return nextObserver_++;
}

void Stage::removeRemovalObserver(std::uint64_t id) {
  std::erase_if(observers_, [id](const auto& e) { return e.first == id; });
}

void Stage::notifyRemoved(DisplayObject& object) {
  // Works on a copy so that an observer may add or remove observers while it runs; one removed
  // during the round is still called in it.
  auto observers = observers_;
  for (auto& [id, fn] : observers) fn(object);
}

}  // namespace engine
