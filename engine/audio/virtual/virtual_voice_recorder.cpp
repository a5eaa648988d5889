/*
 * Hands out zero samples at the pace of the engine clock: each read works out how many are due
 * since the start and subtracts those already delivered.
 */
#include "engine/audio/virtual/virtual_voice_recorder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"

namespace engine {

VirtualVoiceRecorder::VirtualVoiceRecorder(FrameLoop* loop, const Clock& clock,
                                           std::string documentsDir)
    : VoiceRecorder(loop, std::move(documentsDir)), clock_(clock) {}

VirtualVoiceRecorder::~VirtualVoiceRecorder() {
  shutdown();
}

Status VirtualVoiceRecorder::openInput() {
  if (!present_) return Error{"no microphone"};
  return Status::success();
}

void VirtualVoiceRecorder::startInput() {
  startMs_ = clock_.nowMs();
  delivered_ = 0;
}

std::size_t VirtualVoiceRecorder::readInput(std::int16_t* samples, std::size_t max) {
  // 100 ms make 2,205 samples; the tiny addition keeps a rounding error in the clock from losing
  // one.
  const double heard = std::floor((clock_.nowMs() - startMs_) * kSampleRate / 1000.0 + 1e-6);
  const auto due = static_cast<std::uint64_t>(std::max(0.0, heard));
  const auto n =
      static_cast<std::size_t>(std::min<std::uint64_t>(due - std::min(due, delivered_), max));
  std::fill(samples, samples + n, std::int16_t{0});
  delivered_ += n;
  return n;
}

}  // namespace engine
