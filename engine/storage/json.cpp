/*
 * Parses JSON text with the nlohmann library and returns what it throws as engine errors; the file
 * reader uses the same parser and puts the path before a parse error.
 */
#include "engine/storage/json.h"

#include "engine/storage/files.h"

namespace engine {

namespace {

template <class Json>
Result<Json> parseAs(std::string_view text) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    // Only the offset: the library's message quotes the text, which may hold a secret.
    return Error{"not valid JSON (at byte " + std::to_string(e.byte) + ")"};
  } catch (const nlohmann::json::exception&) {
    // Reached by errors that carry no byte offset, such as a number too large for a double
    // ("1e999").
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
