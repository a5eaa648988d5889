#pragma once
// Writes a 16-bit PCM WAV file in steps, under a temporary name beside the final one. The
// final file appears, complete and with its sizes right, only at commit(); until then an
// older file of that name stays as it was, and a crash leaves at most a stray temporary.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/result.h"
#include "engine/storage/files.h"

namespace engine {

class WavFileWriter {
 public:
  static Result<WavFileWriter> create(const std::string& finalPath, int sampleRate, int channels);

  // `count` samples (frames × channels), native byte order.
  Status append(const std::int16_t* samples, std::size_t count);
  std::uint64_t dataBytes() const { return dataBytes_; }
  // Patches the header, flushes and renames over the final path.
  Status commit();
  // Deletes the temporary file (also done when an uncommitted writer goes).
  void discard() { file_.discard(); }

  const std::string& temporaryPath() const { return file_.temporaryPath(); }

 private:
  WavFileWriter(AtomicFile file, int rate, int channels)
      : file_(std::move(file)), rate_(rate), channels_(channels) {}
  std::string header() const;

  AtomicFile file_;
  int rate_ = 0, channels_ = 0;
  std::uint64_t dataBytes_ = 0;
};

}  // namespace engine
