/*
 * Turns the star-path XML into plain entries. Both readers get their root from one helper, which
 * logs a failure and leaves them with an empty list, and then read each child's attributes through
 * small helpers that answer nothing for an absent or refused value. One bad attribute therefore
 * costs only itself: its entry is still added, so entries keep the order and number of the file's
 * elements.
 */
#include "activities/write/star_path_files.h"

#include <charconv>
#include <cmath>

#include "engine/core/log.h"
#include "engine/storage/files.h"
#include "engine/storage/folders.h"
#include "engine/storage/xml.h"

namespace activities {

namespace {

// The shipped files are a few tens of kilobytes; anything near this is not ours.
constexpr std::size_t kMaxStarPathBytes = 4u << 20;

std::optional<engine::XmlElement> readRoot(const engine::Folders& folders,
                                           const std::string& path) {
  auto where = folders.resolve(path, engine::BaseDir::Resource);
  if (!where) {
    engine::logLine("star path " + path + ": " + where.error());
    return std::nullopt;
  }
  auto text = engine::readWholeFile(*where, kMaxStarPathBytes);
  if (!text) {
    engine::logLine("star path " + path + ": " + text.error());
    return std::nullopt;
  }
  auto root = engine::parseXml(*text);
  if (!root) {
    engine::logLine("star path " + path + ": " + root.error());
    return std::nullopt;
  }
  return std::move(*root);
}

std::optional<std::string> text(const engine::XmlElement& e, std::string_view key) {
  const std::string* v = e.attribute(key);
  if (!v) return std::nullopt;
  return *v;
}

// An empty value passes the path check and comes back present but empty, so callers need
// nonEmpty() to tell it from a real path.
std::optional<std::string> resourcePath(const engine::XmlElement& e, std::string_view key) {
  auto v = text(e, key);
  if (v && !isResourcePath(*v)) {
    engine::logLine("star path: " + std::string(key) + " \"" + *v +
                    "\" leaves the resource folder; ignored");
    return std::nullopt;
  }
  return v;
}

std::optional<double> number(const engine::XmlElement& e, std::string_view key) {
  const std::string* v = e.attribute(key);
  return v ? parseStarNumber(*v) : std::nullopt;
}

// Goes by the lead byte alone; the bytes after it are not checked. 0xC3 gives 2, and a
// continuation byte such as 0xA9 gives 1.
std::size_t utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;  // a stray byte stands for itself
}

}  // namespace

bool isResourcePath(std::string_view path) {
  if (path.starts_with('/') || path.find('\\') != std::string_view::npos) return false;
  std::size_t start = 0;
  // `<=` lets the piece after a final slash be looked at too; when no slash is left, `end` is the
  // size and `start` passes it, ending the loop. "a/../b" fails at its second piece, while "a..b"
  // is one piece and passes.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

// The scan comes first because from_chars alone would take an exponent or "inf". ".5" counts no
// digits and one fraction digit, which is enough; a lone "-" or "." has neither and is refused.
std::optional<double> parseStarNumber(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0, fraction = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++fraction;
  }
  if (i != s.size() || digits + fraction == 0) return std::nullopt;
  // from_chars takes no leading '+'.
  const std::size_t from = (s[0] == '+') ? 1 : 0;
  double value = 0;
  auto [end, ec] = std::from_chars(s.data() + from, s.data() + s.size(), value);
  // A value beyond a double's range is refused here through the error code.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::vector<std::string> splitLetterNames(std::string_view name) {
  std::vector<std::string> out;
  if (name.find(';') == std::string_view::npos) {
    // The length is capped at what is left, so a sequence cut off at the end of the name stays
    // inside it.
    for (std::size_t i = 0; i < name.size();) {
      const std::size_t n =
          std::min(utf8Length(static_cast<unsigned char>(name[i])), name.size() - i);
      out.emplace_back(name.substr(i, n));
      i += n;
    }
    return out;
  }
  // Empty pieces count: "a;;b;" gives "a", "" and "b".
  std::size_t start = 0;
  for (std::size_t semi = name.find(';'); semi != std::string_view::npos;
       semi = name.find(';', start)) {
    out.emplace_back(name.substr(start, semi - start));
    start = semi + 1;
  }
  return out;
}

std::vector<LetterEntry> readLetterFile(const engine::Folders& folders, const std::string& path) {
  std::vector<LetterEntry> out;
  auto root = readRoot(folders, path);
  if (!root) return out;
  out.reserve(root->children.size());
  for (const auto& e : root->children) {
    LetterEntry entry{.name = text(e, "name"),
                      .image = resourcePath(e, "image"),
                      .mask = resourcePath(e, "mask"),
                      .sound = resourcePath(e, "sound"),
                      .pic = resourcePath(e, "pic"),
                      .alphabetSound = resourcePath(e, "alphabetsound"),
                      .points = {}};
    entry.points.reserve(e.children.size());
    // A point with a bad number is kept with that coordinate unset, so users of the list must ask
    // usable().
    for (const auto& p : e.children) entry.points.push_back({number(p, "x"), number(p, "y")});
    out.push_back(std::move(entry));
  }
  return out;
}

std::vector<WordEntry> readWordFile(const engine::Folders& folders, const std::string& path) {
  std::vector<WordEntry> out;
  auto root = readRoot(folders, path);
  if (!root) return out;
  out.reserve(root->children.size());
  for (const auto& e : root->children) {
    WordEntry entry{.name = text(e, "name"),
                    .sound = resourcePath(e, "sound"),
                    .pic = resourcePath(e, "pic"),
                    .letters = {}};
    if (entry.name) entry.letters = splitLetterNames(*entry.name);
    out.push_back(std::move(entry));
  }
  return out;
}

}  // namespace activities
