#include "engine/audio/wav_file_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace engine {

namespace {

constexpr std::size_t kHeaderBytes = 44;
// RIFF sizes are 32-bit; stay clear of the limit.
constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFFull - kHeaderBytes;

std::string errnoText(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

void putLe(std::uint8_t* p, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

Status writeAll(int fd, const void* data, std::size_t size, std::uint64_t offset) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, p, size, static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Error{errnoText("cannot write recording")};
    }
    p += n;
    size -= static_cast<std::size_t>(n);
    offset += static_cast<std::uint64_t>(n);
  }
  return Status::success();
}

std::string folderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

}  // namespace

Result<WavFileWriter> WavFileWriter::create(const std::string& finalPath, int sampleRate,
                                            int channels) {
  const auto slash = finalPath.rfind('/');
  const std::string base = slash == std::string::npos ? finalPath : finalPath.substr(slash + 1);
  std::string tmpl = folderOf(finalPath) + "/." + base + ".part-XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return Error{errnoText("cannot create recording beside " + finalPath)};
  WavFileWriter w(fd, name.data(), finalPath, sampleRate, channels);
  if (Status s = w.writeHeader(); !s) return Error{s.error()};
  return w;
}

WavFileWriter::WavFileWriter(WavFileWriter&& o) noexcept
    : fd_(std::exchange(o.fd_, -1)),
      rate_(o.rate_),
      channels_(o.channels_),
      dataBytes_(o.dataBytes_),
      tmpPath_(std::move(o.tmpPath_)),
      finalPath_(std::move(o.finalPath_)) {}

WavFileWriter& WavFileWriter::operator=(WavFileWriter&& o) noexcept {
  if (this != &o) {
    discard();
    fd_ = std::exchange(o.fd_, -1);
    rate_ = o.rate_;
    channels_ = o.channels_;
    dataBytes_ = o.dataBytes_;
    tmpPath_ = std::move(o.tmpPath_);
    finalPath_ = std::move(o.finalPath_);
  }
  return *this;
}

WavFileWriter::~WavFileWriter() {
  discard();
}

Status WavFileWriter::writeHeader() {
  std::array<std::uint8_t, kHeaderBytes> h{};
  const auto data = static_cast<std::uint32_t>(dataBytes_);
  const auto blockAlign = static_cast<std::uint32_t>(channels_ * 2);
  std::memcpy(h.data(), "RIFF", 4);
  putLe(h.data() + 4, data + 36, 4);
  std::memcpy(h.data() + 8, "WAVEfmt ", 8);
  putLe(h.data() + 16, 16, 4);  // fmt chunk size
  putLe(h.data() + 20, 1, 2);   // PCM
  putLe(h.data() + 22, static_cast<std::uint32_t>(channels_), 2);
  putLe(h.data() + 24, static_cast<std::uint32_t>(rate_), 4);
  putLe(h.data() + 28, static_cast<std::uint32_t>(rate_) * blockAlign, 4);
  putLe(h.data() + 32, blockAlign, 2);
  putLe(h.data() + 34, 16, 2);  // bits per sample
  std::memcpy(h.data() + 36, "data", 4);
  putLe(h.data() + 40, data, 4);
  return writeAll(fd_, h.data(), h.size(), 0);
}

Status WavFileWriter::append(const std::int16_t* samples, std::size_t count) {
  if (fd_ < 0) return Error{"recording file is closed"};
  const std::uint64_t bytes = count * 2;
  if (dataBytes_ + bytes > kMaxDataBytes) return Error{"recording is too long"};
  Status s;
  if constexpr (std::endian::native == std::endian::little) {
    s = writeAll(fd_, samples, bytes, kHeaderBytes + dataBytes_);
  } else {
    std::vector<std::uint8_t> le(bytes);
    for (std::size_t i = 0; i < count; ++i)
      putLe(le.data() + 2 * i, static_cast<std::uint16_t>(samples[i]), 2);
    s = writeAll(fd_, le.data(), le.size(), kHeaderBytes + dataBytes_);
  }
  if (s) dataBytes_ += bytes;
  return s;
}

Status WavFileWriter::commit() {
  if (fd_ < 0) return Error{"recording file is closed"};
  Status s = writeHeader();
  if (s && ::fsync(fd_) != 0) s = Error{errnoText("cannot flush recording")};
  if (!s) {
    discard();
    return s;
  }
  ::close(std::exchange(fd_, -1));
  if (::rename(tmpPath_.c_str(), finalPath_.c_str()) != 0) {
    Status failed = Error{errnoText("cannot put recording in place at " + finalPath_)};
    ::unlink(tmpPath_.c_str());
    tmpPath_.clear();
    return failed;
  }
  tmpPath_.clear();
  // Make the rename itself durable.
  const int dir = ::open(folderOf(finalPath_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return Status::success();
}

void WavFileWriter::discard() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (!tmpPath_.empty()) ::unlink(tmpPath_.c_str());
  tmpPath_.clear();
}

}  // namespace engine
