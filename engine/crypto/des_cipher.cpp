/*
 * Encrypts and decrypts with DES-CBC through OpenSSL, both directions sharing one routine that
 * needs only the key text and the bytes. Failures of the library come back as an Error. The Base64
 * variants wrap that routine: encryption encodes last, decryption decodes first.
 */
#include "engine/crypto/des_cipher.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <memory>

#include "engine/crypto/base64.h"

namespace engine {
namespace {

// DES lives in OpenSSL 3's legacy provider. Loading any provider stops the default one from
// loading by itself, so both are loaded, once, and kept for the whole run.
const EVP_CIPHER* desCbc() {
  // The result is kept even when it is null, so a failed load is not tried again and later calls
  // report the same error.
  static const EVP_CIPHER* cipher = [] {
    const EVP_CIPHER* c = nullptr;
    if (OSSL_PROVIDER_load(nullptr, "legacy") && OSSL_PROVIDER_load(nullptr, "default"))
      c = EVP_CIPHER_fetch(nullptr, "DES-CBC", nullptr);
    return c;
  }();
  return cipher;
}

// Lets unique_ptr release the context on the early error returns as well.
struct CtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

Result<std::string> run(std::string_view keyText, std::string_view input, bool encrypt) {
  const EVP_CIPHER* cipher = desCbc();
  if (!cipher) return Error{"DES-CBC is not available (OpenSSL legacy provider missing)"};

  unsigned char key[EVP_MAX_KEY_LENGTH];
  unsigned char iv[EVP_MAX_IV_LENGTH];
  // DES takes an 8-byte key and an 8-byte IV, which one 16-byte MD5 digest covers exactly.
  // Changing the digest, the count or the salt would make existing records unreadable.
  if (EVP_BytesToKey(cipher, EVP_md5(), nullptr,
                     reinterpret_cast<const unsigned char*>(keyText.data()),
                     static_cast<int>(keyText.size()), 1, key, iv) <= 0)
    return Error{"DES key derivation failed"};

  std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_CipherInit_ex2(ctx.get(), cipher, key, iv, encrypt ? 1 : 0, nullptr) != 1)
    return Error{"DES setup failed"};

  // Padding adds 1 to 8 bytes, so 8 bytes of input become 16 and empty input becomes 8. The spare
  // room is cut off once the real length is known.
  std::string out(input.size() + 2 * EVP_MAX_BLOCK_LENGTH, '\0');
  int len = 0, tail = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_CipherUpdate(ctx.get(), o, &len, reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) != 1)
    return Error{encrypt ? "DES encryption failed" : "DES decryption failed"};
  // Writes the padded last block, or checks and strips the padding when decrypting. It must go
  // behind the len bytes already written. A wrong key usually fails here, though padding can match
  // by chance.
  if (EVP_CipherFinal_ex(ctx.get(), o + len, &tail) != 1)
    return Error{encrypt ? "DES encryption failed" : "DES decryption failed: bad padding or key"};
  out.resize(std::size_t(len) + std::size_t(tail));
  return out;
}

}  // namespace

Result<std::string> desCbcEncrypt(std::string_view keyText, std::string_view plain) {
  return run(keyText, plain, true);
}

Result<std::string> desCbcDecrypt(std::string_view keyText, std::string_view cipher) {
  return run(keyText, cipher, false);
}

Result<std::string> desCbcEncryptBase64(std::string_view keyText, std::string_view plain) {
  auto raw = desCbcEncrypt(keyText, plain);
  if (!raw) return Error{raw.error()};
  return base64Encode(*raw);
}

Result<std::string> desCbcDecryptBase64(std::string_view keyText, std::string_view base64) {
  auto raw = base64Decode(base64);
  if (!raw) return Error{raw.error()};
  return desCbcDecrypt(keyText, *raw);
}

}  // namespace engine
