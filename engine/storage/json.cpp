#include "engine/storage/json.h"

#include "engine/storage/files.h"

namespace engine {

namespace {

// One pass over the bytes, without recursion: how deep arrays and objects nest (brackets
// inside strings do not count) and whether a NUL byte is present.
Status checkShape(std::string_view text) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\0') return Error{"not valid JSON (a NUL byte at byte " + std::to_string(i) + ")"};
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth)
        return Error{"not valid JSON (nested deeper than " + std::to_string(kMaxJsonDepth) +
                     " levels at byte " + std::to_string(i) + ")"};
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return {};
}

template <class Json>
Result<Json> parseAs(std::string_view text) {
  if (auto shape = checkShape(text); !shape) return Error{shape.error()};
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    // Only the offset: the library's message quotes the text, which may hold a secret.
    return Error{"not valid JSON (at byte " + std::to_string(e.byte) + ")"};
  } catch (const nlohmann::json::exception&) {
    return Error{"not valid JSON"};
  }
}

}  // namespace

Result<nlohmann::json> parseJson(std::string_view text) {
  return parseAs<nlohmann::json>(text);
}

Result<nlohmann::ordered_json> parseOrderedJson(std::string_view text) {
  return parseAs<nlohmann::ordered_json>(text);
}

Result<nlohmann::json> readJsonFile(const std::string& path) {
  auto text = readWholeFile(path);
  if (!text) return Error{text.error()};
  auto doc = parseJson(*text);
  if (!doc) return Error{path + ": " + doc.error()};
  return doc;
}

}  // namespace engine
