#include "parse/jsonenc.h"

#include "engine/crypto/des_cipher.h"
#include "engine/storage/json.h"

namespace parse {

engine::Result<std::string> encodeJsonenc(const RecordJson& object, std::string_view fileKey) {
  // Bad UTF-8 in a text set by the app is replaced rather than thrown over.
  std::string text = object.dump(-1, ' ', false, RecordJson::error_handler_t::replace);
  return engine::desCbcEncryptBase64(fileKey, text);
}

engine::Result<RecordJson> decodeJsonenc(std::string_view text, std::string_view fileKey) {
  auto plain = engine::desCbcDecryptBase64(fileKey, text);
  if (!plain) return engine::Error{plain.error()};
  auto json = engine::parseOrderedJson(*plain);
  if (!json) return engine::Error{json.error()};
  if (!json->is_object()) return engine::Error{"not a JSON object"};
  return std::move(*json);
}

}  // namespace parse
