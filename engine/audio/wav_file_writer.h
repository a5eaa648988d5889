#pragma once
// Writes a 16-bit PCM WAV file in steps, under a temporary name beside the final one. The
// final file appears, complete and with its sizes right, only at commit(); until then an
// older file of that name stays as it was, and a crash leaves at most a stray temporary.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/result.h"

namespace engine {

class WavFileWriter {
 public:
  static Result<WavFileWriter> create(const std::string& finalPath, int sampleRate, int channels);

  WavFileWriter(WavFileWriter&& other) noexcept;
  WavFileWriter& operator=(WavFileWriter&& other) noexcept;
  WavFileWriter(const WavFileWriter&) = delete;
  WavFileWriter& operator=(const WavFileWriter&) = delete;
  // Deletes the temporary file unless it was committed.
  ~WavFileWriter();

  // `count` samples (frames × channels), native byte order.
  Status append(const std::int16_t* samples, std::size_t count);
  std::uint64_t dataBytes() const { return dataBytes_; }
  // Patches the header, flushes and renames over the final path.
  Status commit();
  void discard();

  const std::string& temporaryPath() const { return tmpPath_; }

 private:
  WavFileWriter(int fd, std::string tmpPath, std::string finalPath, int rate, int channels)
      : fd_(fd),
        rate_(rate),
        channels_(channels),
        tmpPath_(std::move(tmpPath)),
        finalPath_(std::move(finalPath)) {}
  Status writeHeader();

  int fd_ = -1;
  int rate_ = 0, channels_ = 0;
  std::uint64_t dataBytes_ = 0;
  std::string tmpPath_, finalPath_;
};

}  // namespace engine
