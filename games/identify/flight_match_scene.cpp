/*
 * Plays the celebration shared by the letter scenes: two frames follow the same path while a timer
 * swaps which one shows. A scene calls makeFlightFrames while building; the base class then starts
 * the flight at a win. The flight itself must call endCelebration, because no base timer does so
 * here.
 */
#include "games/identify/flight_match_scene.h"

#include <cmath>

#include "games/game_random.h"

namespace games::identify {

double FlightMatchScene::tiltFor(int y0, int y1) {
  if (y0 == y1) return 0;
  // From 400 to 200 this is atan(-200 / 1600), about -7.1 degrees; y grows downwards, so a climb
  // gives a negative tilt.
  return std::atan(static_cast<double>(y1 - y0) / kRun) * kDegreesPerRadian;
}

void FlightMatchScene::makeFlightFrames() {
  frame1_ = newSceneImage("welldone1.png", kStartX, kRestY);
  frame2_ = newSceneImage("welldone2.png", kStartX, kRestY);
  if (frame1_) frame1_->name = "welldone1";
  if (frame2_) frame2_->name = "welldone2";
}

void FlightMatchScene::fly() {
  const int y0 = random().draw(Draw::FlightStart, 200, 400);
  const int y1 = random().draw(Draw::FlightEnd, 50, 300);
  const double tilt = tiltFor(y0, y1);
  for (const auto& frame : {frame1_, frame2_}) {
    if (!frame) continue;
    // Both show until the first swap, whatever the last flight ended on.
    frame->isVisible = true;
    frame->x = kStartX;
    frame->y = y0;
    frame->rotation = tilt;
  }
  tween(frame2_, {.time = kCelebrationMs, .x = kEndX, .y = static_cast<double>(y1)});
  if (frame1_) {
    tween(frame1_,
          {.time = kCelebrationMs, .x = kEndX, .y = static_cast<double>(y1), .onComplete = [this] {
             // The swapping stops first, since endCelebration goes straight on to the next
             // question.
             stopFlight();
             endCelebration();
           }});
  } else {
    // Without its picture the show still lasts its time.
    after(kCelebrationMs, [this] { endCelebration(); });
  }
  swaps_ = 0;
  cancel(swap_);
  swap_ = every(kSwapMs, [this] {
    ++swaps_;
    // The first tick makes swaps_ 1 and shows the second frame; the next shows the first again.
    const bool firstShows = swaps_ % 2 == 0;
    if (frame1_) frame1_->isVisible = firstShows;
    if (frame2_) frame2_->isVisible = !firstShows;
  });
}

void FlightMatchScene::stopFlight() {
  cancel(swap_);
}

}  // namespace games::identify
