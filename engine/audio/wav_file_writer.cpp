/*
 * Writes a header with a data size of 0 to take up the first 44 bytes, appends samples behind it,
 * and at commit writes the header again with the real sizes before the file gets its final name.
 * Those sizes come from dataBytes_, the count of sample bytes written.
 */
#include "engine/audio/wav_file_writer.h"

#include <bit>
#include <utility>

namespace engine {

namespace {

constexpr std::size_t kHeaderBytes = 44;
// RIFF sizes are 32-bit; stay clear of the limit.
constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFFull - kHeaderBytes;

// Low byte first on any machine: 22,050 is 0x5622, so 4 bytes come out as 22 56 00 00.
void putLe(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

Result<WavFileWriter> WavFileWriter::create(const std::string& finalPath, int sampleRate,
                                            int channels) {
  auto file = AtomicFile::create(finalPath);
  if (!file) return Error{"cannot create recording: " + file.error()};
  WavFileWriter w(std::move(*file), sampleRate, channels);
  if (Status s = w.file_.append(w.header()); !s) return Error{s.error()};
  return w;
}

std::string WavFileWriter::header() const {
  std::string h;
  h.reserve(kHeaderBytes);
  const auto data = static_cast<std::uint32_t>(dataBytes_);
  const auto blockAlign = static_cast<std::uint32_t>(channels_ * 2);
  h += "RIFF";
  // Counts what follows the first 8 bytes: 36 more of header plus the data, so 1,036 for 1,000
  // data bytes.
  putLe(h, data + 36, 4);
  h += "WAVEfmt ";
  putLe(h, 16, 4);  // fmt chunk size
  putLe(h, 1, 2);   // PCM
  putLe(h, static_cast<std::uint32_t>(channels_), 2);
  putLe(h, static_cast<std::uint32_t>(rate_), 4);
  putLe(h, static_cast<std::uint32_t>(rate_) * blockAlign, 4);
  putLe(h, blockAlign, 2);
  putLe(h, 16, 2);  // bits per sample
  h += "data";
  putLe(h, data, 4);
  return h;
}

Status WavFileWriter::append(const std::int16_t* samples, std::size_t count) {
  const std::uint64_t bytes = count * 2;
  // Checked before writing, so the sizes in header() fit 32 bits and a refused append changes
  // nothing.
  if (dataBytes_ + bytes > kMaxDataBytes) return Error{"recording is too long"};
  Status s;
  // WAV samples are little-endian; where memory already has that order they are written in one
  // piece.
  if constexpr (std::endian::native == std::endian::little) {
    s = file_.append({reinterpret_cast<const char*>(samples), bytes});
  } else {
    std::string le;
    le.reserve(bytes);
    for (std::size_t i = 0; i < count; ++i) putLe(le, static_cast<std::uint16_t>(samples[i]), 2);
    s = file_.append(le);
  }
  // Counted only on success, so the header does not claim samples from a failed append.
  if (s) dataBytes_ += bytes;
  return s;
}

Status WavFileWriter::commit() {
  if (Status s = file_.writeAt(0, header()); !s) {
    // Without its final sizes the file would read as empty, so it is given up.
    file_.discard();
    return s;
  }
  return file_.commit();
}

}  // namespace engine
