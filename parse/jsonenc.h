#pragma once
// The "jsonenc" encoding of the record files: the object as JSON text, enciphered with
// DES-CBC under the file key, written as one line of Base64 with nothing before or after.

#include <string>
#include <string_view>

#include "engine/core/result.h"
#include "parse/records.h"

namespace parse {

engine::Result<std::string> encodeJsonenc(const RecordJson& object, std::string_view fileKey);

// The object the text holds; an error when it is not Base64, does not decipher under the key
// or is not a JSON object.
engine::Result<RecordJson> decodeJsonenc(std::string_view text, std::string_view fileKey);

}  // namespace parse
