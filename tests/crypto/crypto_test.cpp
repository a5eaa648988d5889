/*
 * Checks the digests, base64, DES-CBC and the secure random source against published vectors,
 * round trips and malformed input. Apart from the digests and base64Encode, the calls return a
 * result that is either a value or an error, so the tests check it before or while reading the
 * value. Known answers matter beside the round trips: an encoder and decoder that are wrong in the
 * same way would still agree with each other.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "engine/crypto/base64.h"
#include "engine/crypto/des_cipher.h"
#include "engine/crypto/digest.h"
#include "engine/crypto/secure_random.h"

namespace engine {
namespace {

struct DigestCase {
  const char* name;
  // Has the shape of the HMAC functions, key first. The plain hashes fit it through the two
  // adapters below, which ignore the key.
  std::string (*fn)(std::string_view key, std::string_view data);
  std::string key, data, hex;
};

std::string sha256NoKey(std::string_view, std::string_view d) {
  return sha256(d);
}
std::string md5NoKey(std::string_view, std::string_view d) {
  return md5(d);
}

TEST(Digest, PublishedVectors) {
  const std::string jefe = "Jefe", jefeData = "what do ya want for nothing?";
  // 131 bytes is longer than the 64-byte block of SHA-256, so HMAC has to hash this key before
  // using it; the 20-byte key is used as it is.
  const std::string key0b(20, '\x0b'), keyAa(131, '\xaa');
  const DigestCase cases[] = {
      {"sha256 empty", sha256NoKey, "", "",
       "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"sha256 abc", sha256NoKey, "", "abc",
       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"sha256 two blocks", sha256NoKey, "",
       "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"md5 empty", md5NoKey, "", "", "d41d8cd98f00b204e9800998ecf8427e"},
      {"md5 abc", md5NoKey, "", "abc", "900150983cd24fb0d6963f7d28e17f72"},
      // RFC 2202 and RFC 4231.
      {"hmac-sha1 case 1", hmacSha1, key0b, "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
      {"hmac-sha1 case 2", hmacSha1, jefe, jefeData, "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
      {"hmac-sha256 case 1", hmacSha256, key0b, "Hi There",
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"hmac-sha256 case 2", hmacSha256, jefe, jefeData,
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {"hmac-sha256 long key", hmacSha256, keyAa,
       "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
  };
  // The functions return raw digest bytes, so they are turned into hex to compare with the table.
  for (const auto& c : cases) EXPECT_EQ(toHex(c.fn(c.key, c.data)), c.hex) << c.name;
}

TEST(Base64, Rfc4648VectorsRoundTrip) {
  // The last entry gives its length because it contains a zero byte, which would otherwise end the
  // string after two bytes.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\xff\xfe\x00\x3e", 4), "//4APg=="},
  };
  for (const auto& [plain, text] : cases) {
    EXPECT_EQ(base64Encode(plain), text);
    auto back = base64Decode(text);
    ASSERT_TRUE(back) << text << ": " << back.error();
    EXPECT_EQ(*back, plain);
  }
}

TEST(Base64, LongInputStaysOnOneLine) {
  // 3000 is a multiple of three, so the text is 3000 / 3 * 4 = 4000 characters without padding. An
  // encoder that wraps its lines would come out longer.
  const std::string big(3000, 'x');
  const std::string text = base64Encode(big);
  EXPECT_EQ(text.size(), 4000u);
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
  EXPECT_EQ(*base64Decode(text), big);
}

TEST(Base64, MalformedTextIsAnError) {
  // Covers a length that is not a multiple of four, padding in the wrong place, whitespace and
  // line breaks, the URL-safe '-', and data after the padding.
  for (const char* bad :
       {"Zm9", "Zm=v", "Zg=a", "Z===", "Zm9v\n", "Zm9v Zg==", "Zm9-", "Zg==Zg==", "Zm9v\r\nZm9v"})
    EXPECT_FALSE(base64Decode(bad)) << bad;
}

TEST(DesCipher, KnownAnswerMatchesOpensslEnc) {
  // The 7 bytes of plain text take one byte of padding and make one 8-byte block, which base64
  // writes as 12 characters. A changed key or IV setup would survive a round trip but not this
  // fixed answer.
  auto text = desCbcEncryptBase64("abcdefghijklmn", R"({"a":1})");
  ASSERT_TRUE(text) << text.error();
  EXPECT_EQ(*text, "0mWg/viDIbI=");
  auto plain = desCbcDecryptBase64("abcdefghijklmn", "0mWg/viDIbI=");
  ASSERT_TRUE(plain) << plain.error();
  EXPECT_EQ(*plain, R"({"a":1})");
}

TEST(DesCipher, RoundTripPadsToWholeBlocks) {
  // Sizes on both sides of a block edge: 0 and 7 give 8 bytes, 8 and 9 give 16, and 100 gives 104.
  for (std::size_t n : {0u, 1u, 7u, 8u, 9u, 100u}) {
    const std::string plain(n, 'q');
    auto cipher = desCbcEncrypt("abcdefghijklmn", plain);
    ASSERT_TRUE(cipher);
    // PKCS#7 always adds at least one byte, so a whole block of input gains a block.
    EXPECT_EQ(cipher->size(), (n / 8 + 1) * 8) << n;
    auto back = desCbcDecrypt("abcdefghijklmn", *cipher);
    ASSERT_TRUE(back) << n;
    EXPECT_EQ(*back, plain);
  }
}

TEST(DesCipher, BadInputIsAnErrorValue) {
  // The failures in this test come at different stages: first the base64 text, then the length
  // (the second text decodes to 6 bytes), then the padding.
  EXPECT_FALSE(desCbcDecryptBase64("abcdefghijklmn", "not base64!"));
  EXPECT_FALSE(desCbcDecryptBase64("abcdefghijklmn", "0mWg/viD"));  // not whole blocks
  // The wrong key leaves bad padding behind (checked for this pair).
  EXPECT_FALSE(desCbcDecryptBase64("another key", "0mWg/viDIbI="));
  // 16 bytes of input gain a whole block of padding, 24 bytes in all. Changing the last byte of
  // the cipher text scrambles that entire last block when it is decrypted.
  auto cipher = *desCbcEncrypt("abcdefghijklmn", "sixteen bytes!!!");
  cipher.back() ^= 0x5a;  // the padding block no longer decodes
  EXPECT_FALSE(desCbcDecrypt("abcdefghijklmn", cipher));
}

TEST(SecureRandom, RangeIsClosedAndCoversBothEnds) {
  std::set<std::int64_t> seen;
  for (int i = 0; i < 2000; ++i) {
    auto v = secureRandomRange(1, 4);
    ASSERT_TRUE(v);
    ASSERT_GE(*v, 1);
    ASSERT_LE(*v, 4);
    seen.insert(*v);
  }
  // With only four possible values, 2000 draws miss one of them with a chance too small to matter.
  EXPECT_EQ(seen.size(), 4u);

  for (int i = 0; i < 200; ++i) {
    auto v = *secureRandomRange(9998, 1001);  // ends in either order
    ASSERT_GE(v, 1001);
    ASSERT_LE(v, 9998);
  }
  EXPECT_EQ(*secureRandomRange(5, 5), 5);
  constexpr auto lo = std::numeric_limits<std::int64_t>::min();
  constexpr auto hi = std::numeric_limits<std::int64_t>::max();
  // This range holds 2^64 values, a count that wraps to 0 in 64 bits, so it needs its own
  // handling. Any result is in range, which leaves only success to check.
  EXPECT_TRUE(secureRandomRange(lo, hi));
  // The top end of the type, where adding an offset to the lower end could overflow. No upper
  // check is needed, since hi is the largest value there is.
  for (int i = 0; i < 50; ++i) EXPECT_GE(*secureRandomRange(hi - 1, hi), hi - 1);
}

TEST(SecureRandom, BytesDiffer) {
  auto a = secureRandomBytes(16), b = secureRandomBytes(16);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->size(), 16u);
  // Two equal draws of 16 random bytes have a chance of 1 in 2^128.
  EXPECT_NE(*a, *b);
}

}  // namespace
}  // namespace engine
