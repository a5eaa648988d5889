#include "engine/audio/virtual/virtual_voice_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/clock.h"

namespace engine {

VirtualVoiceRecorder::VirtualVoiceRecorder(FrameLoop* loop, const Clock& clock,
                                           std::string documentsDir)
    : VoiceRecorder(loop, std::move(documentsDir)), clock_(clock) {}

VirtualVoiceRecorder::~VirtualVoiceRecorder() {
  shutdown();
}

Status VirtualVoiceRecorder::feedWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return Error{"feedWav: cannot read " + path};
  auto u16 = [&](std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(data[at]) |
                                      static_cast<unsigned char>(data[at + 1]) << 8);
  };
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(u16(at)) | static_cast<std::uint32_t>(u16(at + 2)) << 16;
  };
  if (data.size() < 12 || data.compare(0, 4, "RIFF") != 0 || data.compare(8, 4, "WAVE") != 0)
    return Error{"feedWav: not a WAV file: " + path};
  int channels = 0, bits = 0;
  for (std::size_t at = 12; at + 8 <= data.size();) {
    const std::string id = data.substr(at, 4);
    const std::size_t size = u32(at + 4), body = at + 8;
    if (body + size > data.size()) break;
    if (id == "fmt " && size >= 16) {
      if (u16(body) != 1) return Error{"feedWav: not PCM: " + path};
      channels = u16(body + 2);
      bits = u16(body + 14);
    } else if (id == "data") {
      if (bits != 16 || channels < 1) return Error{"feedWav: not 16-bit PCM: " + path};
      std::vector<std::int16_t> samples;
      const std::size_t frame = 2 * static_cast<std::size_t>(channels);
      for (std::size_t f = body; f + frame <= body + size; f += frame) {
        std::int16_t s;
        std::memcpy(&s, data.data() + f, 2);  // the first channel
        samples.push_back(s);
      }
      feed_ = std::move(samples);
      return Status::success();
    }
    at = body + size + (size & 1);
  }
  return Error{"feedWav: no audio in " + path};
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
  const double heard = std::floor((clock_.nowMs() - startMs_) * kSampleRate / 1000.0 + 1e-6);
  const auto due = static_cast<std::uint64_t>(std::max(0.0, heard));
  const auto n =
      static_cast<std::size_t>(std::min<std::uint64_t>(due - std::min(due, delivered_), max));
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t at = delivered_ + i;
    samples[i] = at < feed_.size() ? feed_[static_cast<std::size_t>(at)] : std::int16_t{0};
  }
  delivered_ += n;
  return n;
}

}  // namespace engine
