#pragma once
// Shared bits of the audio tests: a scratch folder, WAV files made on the spot, and a
// virtual clock driving a frame loop.

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/frame_loop.h"

namespace engine::testing {

class ScratchDir {
 public:
  ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "fennick-audio-XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data());
  }
  ~ScratchDir() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline std::vector<std::int16_t> tone(double ms, int rate = 22050, double hz = 440) {
  std::vector<std::int16_t> s(static_cast<std::size_t>(ms * rate / 1000.0));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] =
        static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate));
  return s;
}

inline void putLe(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// 16-bit PCM mono WAV (this machine is little-endian, as the WAV data must be).
inline void writeWav(const std::string& path, const std::vector<std::int16_t>& samples,
                     int rate = 22050) {
  const auto data = static_cast<std::uint32_t>(samples.size() * 2);
  std::string h = "RIFF";
  putLe(h, 36 + data, 4);
  h += "WAVEfmt ";
  putLe(h, 16, 4);
  putLe(h, 1, 2);
  putLe(h, 1, 2);
  putLe(h, static_cast<std::uint32_t>(rate), 4);
  putLe(h, static_cast<std::uint32_t>(rate * 2), 4);
  putLe(h, 2, 2);
  putLe(h, 16, 2);
  h += "data";
  putLe(h, data, 4);
  std::ofstream f(path, std::ios::binary);
  f << h;
  f.write(reinterpret_cast<const char*>(samples.data()), data);
}

inline void writeFile(const std::string& path, const std::string& data) {
  std::ofstream f(path, std::ios::binary);
  f << data;
}

inline std::string readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// A frame loop on a virtual clock, stepped one frame at a time.
struct VirtualFrames {
  VirtualClock clock;
  FrameLoop loop;
  void frame() {
    clock.advance(VirtualClock::kFrameMs);
    loop.runFrame();
  }
  void runFor(double ms) {
    const double end = clock.nowMs() + ms - 1e-6;
    while (clock.nowMs() < end) frame();
  }
};

}  // namespace engine::testing
