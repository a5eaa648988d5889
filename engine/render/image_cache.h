#pragma once
// Decoded pictures, keyed by path and the file's modification time (and size), so a file
// rewritten under the same name (work files in the temporary folder) is decoded again.
// Pictures made in memory (screen captures) live under "memory:" names until dropped.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/display/stage.h"
#include "engine/render/pixels.h"

namespace engine {

class ImageCache {
 public:
  struct Entry {
    std::shared_ptr<const Pixels> pixels;
    Size natural;               // size in content units at natural size
    std::int64_t stamp = 0;     // modification time in ns, 0 for memory pictures
    std::uint64_t version = 0;  // changes whenever the entry's pixels change
  };

  // The decoded picture of a file, or of a memory picture. Re-checks the file's time on
  // every call; decoding happens only when it changed.
  Result<Entry> get(const std::string& path);
  // What get() would check: the file's stamp (0 for a memory picture), or nothing when the
  // file or memory picture is missing.
  std::optional<std::int64_t> stamp(const std::string& path) const;
  // Whether get() would answer without decoding: the file's pixels of this stamp are here.
  bool holds(const std::string& path, std::int64_t stamp) const;

  // How files become pixels (loadImageFile unless set). It may run on several threads at
  // once (PictureDecoder), so it must keep to the file and its own locals.
  using Decoder = std::function<Result<Pixels>(const std::string& path)>;
  void setDecoder(Decoder decoder) { decoder_ = std::move(decoder); }
  const Decoder& decoder() const { return decoder_; }
  // A decode done elsewhere (ahead of a frame, on other threads) of the file as it was at
  // `stamp`, pixels or error: the next get() of the file takes it instead of decoding, if
  // the file still has that stamp; a file written since is decoded again. Offers are not
  // kept: dropOffers() frees those nothing took.
  void offer(const std::string& path, std::int64_t stamp, Result<Pixels> decoded);
  void dropOffers() { offers_.clear(); }
  // Size for Stage::setImageProbe: read from the file's header where it can be (PNG and
  // JPEG), so learning a size decodes nothing.
  Stage::ImageProbe probe();

  // Memory pictures: `natural` is their size in content units (a capture at device scale 2
  // has twice as many pixels as units).
  std::string addMemoryImage(Pixels pixels, Size natural);
  void dropMemoryImage(const std::string& name);
  static bool isMemoryName(const std::string& path) { return path.rfind("memory:", 0) == 0; }

  // Forgets a file's entry (after writing it ourselves).
  void forget(const std::string& path);
  void clear();
  std::size_t size() const { return entries_.size(); }

  // Decoded files beyond this many bytes (kDefaultBudget unless set) are dropped, least
  // recently used first (memory pictures are never dropped this way). Pictures in use stay
  // alive through their Entry.
  void setBudget(std::size_t bytes) { budget_ = bytes; }
  // The pictures on screen live in their textures; decoded pixels are wanted again only
  // just after a decode (a layer's or a filter's copy, a puzzle's quarters read back), so
  // a full-screen picture and a little more.
  static constexpr std::size_t kDefaultBudget = std::size_t{4} << 20;
  std::size_t bytes() const { return bytes_; }

 private:
  void trim();
  // The pixels of the file at `stamp`: an offer of that stamp, else a decode.
  Result<Pixels> takeOffer(const std::string& path, std::int64_t stamp);

  struct Slot {
    Entry entry;
    std::uint64_t lastUse = 0;
  };
  std::unordered_map<std::string, Slot> entries_;
  struct Probed {
    Size size;
    std::int64_t stamp = 0;
  };
  std::unordered_map<std::string, Probed> sizes_;
  struct Offer {
    std::int64_t stamp = 0;
    Result<Pixels> decoded;
  };
  std::unordered_map<std::string, Offer> offers_;
  Decoder decoder_ = loadImageFile;
  std::size_t budget_ = kDefaultBudget;
  std::size_t bytes_ = 0;
  std::uint64_t useCounter_ = 0;
  std::uint64_t nextVersion_ = 1;
  std::uint64_t nextMemory_ = 1;
};

}  // namespace engine
