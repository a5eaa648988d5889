/*
 * Lays out a ring of bars once, with fading alphas, and then animates it by turning the whole
 * group one bar at a time from a repeating timer.
 */
#include "engine/widget/spinner.h"

#include <cmath>

#include "engine/display/stage.h"

namespace engine {

namespace {
constexpr double kBarWidth = 8;
constexpr double kBarLength = 26;
}  // namespace

std::shared_ptr<Spinner> Spinner::make(Stage& stage, Timers& timers, Group* parent, double x,
                                       double y, Color color) {
  auto s = std::shared_ptr<Spinner>(new Spinner(timers));
  s->self_ = s;
  s->view_ = stage.newGroup(parent);
  s->view_->x = x;
  s->view_->y = y;
  s->view_->name = "spinner";
  // 50 - 13 = 37. Bar 0 sits at the top, (0, -37), and bar 3 at 90 degrees, (37, 0), as y grows
  // downwards. Alpha runs from 0.2 for bar 0 to 1 for bar 11.
  const double r = kSize / 2 - kBarLength / 2;  // bar centres; outer ends touch the 100 box
  for (int i = 0; i < kBars; ++i) {
    const double deg = 360.0 * i / kBars;
    const double rad = deg * M_PI / 180;
    auto bar = stage.newRoundedRect(s->view_.get(), r * std::sin(rad), -r * std::cos(rad),
                                    kBarWidth, kBarLength, kBarWidth / 2);
    bar->rotation = deg;
    bar->fill = Paint::solid(color);
    // Turning clockwise, the last bar leads and the others trail off behind it.
    bar->alpha = 0.2 + 0.8 * i / (kBars - 1);
  }
  s->start();
  return s;
}

Spinner::~Spinner() {
  timers_.cancel(timer_);
}

void Spinner::start() {
  // A second timer would overwrite the handle of the first, which could then no longer be
  // cancelled.
  if (isSpinning() || view_->isRemoved()) return;
  // Weak, so the timer does not keep a dropped spinner alive.
  std::weak_ptr<Spinner> weak = self_;
  timer_ = timers_.performWithDelay(
      kTurnMs / kBars,
      [weak] {
        if (auto s = weak.lock()) s->step();
      },
      Timers::kForever);
}

void Spinner::stop() {
  timers_.cancel(timer_);
}

void Spinner::removeSelf() {
  stop();
  view_->removeSelf();
}

void Spinner::step() {
  if (view_->isRemoved()) {
    stop();
    return;
  }
  // 30 degrees a step, kept below 360 however long it spins.
  view_->rotation = std::fmod(view_->rotation + 360.0 / kBars, 360.0);
}

}  // namespace engine
