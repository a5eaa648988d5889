/*
 * Takes a recording from idle through prepared to recording, with back-ends supplying the input.
 * pump() moves samples into a WAV writer, called by the frame loop if there is one and a last time
 * by stop(), which then commits the file. drop() relies on the input being open whenever the state
 * is not idle.
 */
#include "engine/audio/voice_recorder.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/storage/folders.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// 300 s × 22,050 samples × 2 bytes = 13,230,000 bytes.
constexpr std::uint64_t kMaxDataBytes =
    static_cast<std::uint64_t>(VoiceRecorder::kMaxSeconds * VoiceRecorder::kSampleRate) * 2;
}

VoiceRecorder::VoiceRecorder(FrameLoop* loop, std::string documentsDir)
    : loop_(loop), documentsDir_(std::move(documentsDir)) {
  if (loop_) hook_ = loop_->add(FramePhase::Audio, [this] { pump(); });
}

VoiceRecorder::~VoiceRecorder() {
  // The hook captures this object, so it must not outlive it; the loop has to be alive still.
  if (loop_) loop_->remove(hook_);
}

// Closes the input through a pure virtual method, so it must run while the back-end still exists.
void VoiceRecorder::shutdown() {
  if (state_ == State::Recording) stop();
  drop();
}

Result<std::string> VoiceRecorder::confine(const std::string& relativePath) const {
  // "recordings/" is refused as well, as it ends without a file name.
  if (relativePath.empty() || !fs::path(relativePath).has_filename())
    return Error{"not a file name in the documents folder: " + relativePath};
  // Absolute paths, ".." and links leading out of the documents folder are refused there.
  return confinePath(documentsDir_, relativePath);
}

Status VoiceRecorder::prepare(const std::string& relativePath) {
  if (state_ == State::Recording) {
    // A failure of the old recording is only logged and does not hold up the new one.
    if (Status s = stop(); !s) logLine("recorder: " + s.error());
  }
  drop();
  auto path = confine(relativePath);
  if (!path) return Error{path.error()};
  // Opened before the file is created, so a missing microphone leaves no file behind.
  if (Status s = openInput(); !s) return s;
  auto file = WavFileWriter::create(*path, kSampleRate, 1);
  if (!file) {
    // The state is still idle, so drop() would not close the input later.
    closeInput();
    return Error{file.error()};
  }
  file_.emplace(std::move(*file));
  failure_.clear();
  state_ = State::Prepared;
  return Status::success();
}

Status VoiceRecorder::start() {
  if (state_ == State::Recording) return Status::success();
  if (state_ != State::Prepared) return Error{"no recording prepared"};
  startInput();
  state_ = State::Recording;
  return Status::success();
}

void VoiceRecorder::pump() {
  if (state_ != State::Recording || !file_) return;
  std::array<std::int16_t, 4096> buf;
  for (;;) {
    const std::size_t n = readInput(buf.data(), buf.size());
    if (n == 0) break;
    if (!failure_.empty()) continue;  // keep draining the input
    const std::uint64_t room = kMaxDataBytes - std::min(kMaxDataBytes, file_->dataBytes());
    // With 3,000 bytes of room and 4,096 samples read, 1,500 are kept. The rest is discarded, and
    // reading goes on until the input is empty.
    const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(n, room / 2));
    if (take == 0) continue;
    if (Status s = file_->append(buf.data(), take); !s) failure_ = s.error();
  }
}

Status VoiceRecorder::stop() {
  if (state_ == State::Idle) return Status::success();
  if (state_ == State::Prepared) {
    drop();
    return Status::success();
  }
  // Fetches what arrived since the last frame. It has to come before the input closes and while
  // the state is still Recording, or pump() returns at once.
  pump();
  closeInput();
  state_ = State::Idle;
  std::optional<WavFileWriter> file = std::move(file_);
  // A moved-from optional still holds a value; the reset makes recordedSeconds() answer 0 again.
  file_.reset();
  // The local writer goes uncommitted here, which deletes its temporary file.
  if (!failure_.empty()) return Error{failure_};
  return file->commit();
}

double VoiceRecorder::recordedSeconds() const {
  return file_ ? static_cast<double>(file_->dataBytes()) / 2 / kSampleRate : 0;
}

void VoiceRecorder::drop() {
  if (state_ != State::Idle) closeInput();
  state_ = State::Idle;
  file_.reset();
}

}  // namespace engine
