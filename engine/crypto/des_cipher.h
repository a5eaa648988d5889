#pragma once
// DES-CBC for the stored records, byte-compatible with
//   openssl enc -des-cbc -nosalt -md md5 -k KEYTEXT
// Key and IV come from the key text through EVP_BytesToKey (MD5, one round, no salt);
// PKCS#7 padding. Single DES is weak; it is kept only because existing records use it.

#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace engine {

Result<std::string> desCbcEncrypt(std::string_view keyText, std::string_view plain);
Result<std::string> desCbcDecrypt(std::string_view keyText, std::string_view cipher);

// The same with the cipher text as one line of Base64, as the record files hold it.
Result<std::string> desCbcEncryptBase64(std::string_view keyText, std::string_view plain);
Result<std::string> desCbcDecryptBase64(std::string_view keyText, std::string_view base64);

}  // namespace engine
