#include "engine/audio/virtual/virtual_audio.h"

#include <algorithm>
#include <limits>

#include "engine/core/clock.h"

namespace engine {

class VirtualAudio::VirtualSound final : public Sound {
 public:
  VirtualSound(std::string path, double lengthMs) : Sound(std::move(path)), lengthMs(lengthMs) {}
  const double lengthMs;
};

VirtualAudio::VirtualAudio(FrameLoop* loop, const Clock& clock) : Audio(loop), clock_(clock) {}

VirtualAudio::~VirtualAudio() {
  shutdown();
}

void VirtualAudio::setLength(const std::string& absolutePath, double ms) {
  // Applies to later loads only, since a loaded sound keeps the length it was made with.
  lengths_[absolutePath] = std::max(0.0, ms);
}

Result<SoundPtr> VirtualAudio::doLoad(const std::string& absolutePath) {
  if (auto it = lengths_.find(absolutePath); it != lengths_.end())
    return SoundPtr(std::make_shared<VirtualSound>(absolutePath, it->second));
  auto ms = decoder_.measure(absolutePath);
  if (!ms) return Error{ms.error()};
  return SoundPtr(std::make_shared<VirtualSound>(absolutePath, *ms));
}

Status VirtualAudio::doPlay(Sound& sound, int channel, int loops) {
  const double now = clock_.nowMs();
  const double length = static_cast<VirtualSound&>(sound).lengthMs;
  const double end =
      loops < 0 ? std::numeric_limits<double>::infinity() : now + length * (loops + 1);
  playing_[channel] = {now, end, sound.path()};
  note({now, Event::Play, channel, sound.path(), loops, 0});
  if (playObserver_) playObserver_({now, Event::Play, channel, sound.path(), loops, 0});
  return Status::success();
}

void VirtualAudio::doHalt(int channel) {
  auto it = playing_.find(channel);
  if (it == playing_.end()) return;
  note({clock_.nowMs(), Event::Stop, channel, it->second.path, 0, 0});
  playing_.erase(it);
}

bool VirtualAudio::doIsPlaying(int channel) const {
  auto it = playing_.find(channel);
  // A frame of 1000/60 ms does not add up exactly; a hair short of the end is the end.
  return it != playing_.end() && clock_.nowMs() + 1e-6 < it->second.endMs;
}

void VirtualAudio::doSetVolume(int channel, double volume) {
  note({clock_.nowMs(), Event::Volume, channel, "", 0, volume});
}

void VirtualAudio::doFree(Sound& sound) {
  note({clock_.nowMs(), Event::Dispose, 0, sound.path(), 0, 0});
}

void VirtualAudio::note(LogEntry entry) const {
  if (log_.size() >= kMaxLogEntries) {
    const std::size_t drop = kMaxLogEntries / 2;
    log_.erase(log_.begin(), log_.begin() + static_cast<std::ptrdiff_t>(drop));
    dropped_ += drop;
  }
  log_.push_back(std::move(entry));
}

std::vector<int> VirtualAudio::endedChannels(const std::vector<int>& active) const {
  std::vector<int> ended;
  for (int c : active)
    if (!doIsPlaying(c)) ended.push_back(c);
  auto endOf = [this](int c) {
    auto it = playing_.find(c);
    return it == playing_.end() ? 0.0 : it->second.endMs;
  };
  std::stable_sort(ended.begin(), ended.end(), [&](int a, int b) { return endOf(a) < endOf(b); });
  for (int c : ended) {
    auto it = playing_.find(c);
    if (it == playing_.end()) continue;
    note({it->second.endMs, Event::End, c, it->second.path, 0, 0});
    playing_.erase(it);
  }
  return ended;
}

}  // namespace engine
