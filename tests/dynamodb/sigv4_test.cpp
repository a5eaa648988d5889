/*
 * Checks the request signer against known inputs and outputs, with no network or client involved.
 * A helper builds the input that the signature tests share, and they vary only the method, extra
 * headers and body. The intermediate strings are compared as well as the final signature, because
 * a wrong signature alone does not tell which stage went wrong. Key derivation and the time stamp
 * format have tests of their own.
 */
#include <gtest/gtest.h>

#include "dynamodb/sigv4_signer.h"
#include "engine/crypto/digest.h"

namespace dynamodb {
namespace {

// Cases from the published AWS Signature Version 4 test suite.
SigV4Input suiteInput(const std::string& method, engine::HttpHeaders extra,
                      const std::string& body = "") {
  SigV4Input in;
  in.method = method;
  // The date stands here as a header and again in `amzDate` below. The two must agree, since one
  // is signed as a header and the other supplies the date of the credential scope.
  in.headers = {{"Host", "example.amazonaws.com"}, {"X-Amz-Date", "20150830T123600Z"}};
  for (auto& h : extra) in.headers.push_back(std::move(h));
  in.payloadHashHex = engine::sha256Hex(body);
  in.amzDate = "20150830T123600Z";
  in.region = "us-east-1";
  in.service = "service";
  in.accessKeyId = "AKIDEXAMPLE";
  in.secretKey = "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY";
  return in;
}

TEST(SigV4, GetVanillaIntermediateStrings) {
  const SigV4Result r = signV4(suiteInput("GET", {}));
  // The lines are method, path, query, headers, a blank line, signed header names and payload
  // hash. The query is empty here, which explains the blank third line.
  EXPECT_EQ(r.canonicalRequest,
            "GET\n/\n\nhost:example.amazonaws.com\nx-amz-date:20150830T123600Z\n\n"
            "host;x-amz-date\n"
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(engine::sha256Hex(r.canonicalRequest),
            "bb579772317eb040ac9ed261061d46c1f17a8133879d6129b6e1c25292927e63");
  EXPECT_EQ(r.authorization,
            "AWS4-HMAC-SHA256 Credential=AKIDEXAMPLE/20150830/us-east-1/service/aws4_request, "
            "SignedHeaders=host;x-amz-date, "
            "Signature=5fa00fa31553b73ebf1942676e86291e8372ff2a2260956d9b8aae1d763fbf31");
}

TEST(SigV4, SuiteSignatures) {
  struct Case {
    const char* name;
    SigV4Input in;
    const char* canonicalHash;  // "" when the suite extract gives none
    const char* signedHeaders;
    const char* signature;
  };
  // The checks after the loop pick entries 1 and 2 by index, so new cases belong at the end.
  const Case cases[] = {
      {"post-vanilla", suiteInput("POST", {}),
       "553f88c9e4d10fc9e109e2aeb65f030801b70c2f6468faca261d401ae622fc87", "host;x-amz-date",
       "5da7c1a2acd57cee7505fc6676e4e544621c30862966e37dddb68e92efbe5d6b"},
      {"get-header-value-trim",
       suiteInput("GET", {{"My-Header1", "value1"}, {"My-Header2", "\"a   b   c\""}}), "",
       "host;my-header1;my-header2;x-amz-date",
       "acc3ed3afb60bb290fc8d2dd0098b9911fcaa05412b367055dee359757a9c736"},
      {"post-x-www-form-urlencoded",
       suiteInput("POST", {{"Content-Type", "application/x-www-form-urlencoded"}}, "Param1=value1"),
       "", "content-type;host;x-amz-date",
       "ff11897932ad3f4e8b18135d722051e5ac45fc38421b1da7b9d196a0fe09473a"},
  };
  for (const Case& c : cases) {
    const SigV4Result r = signV4(c.in);
    // An empty string means there is no hash to compare. The signature check still covers the
    // canonical request indirectly.
    if (*c.canonicalHash) {
      EXPECT_EQ(engine::sha256Hex(r.canonicalRequest), c.canonicalHash) << c.name;
    }
    EXPECT_EQ(r.signedHeaders, c.signedHeaders) << c.name;
    EXPECT_EQ(r.signature, c.signature) << c.name;
  }
  // Folding runs of blanks is part of the canonical form.
  EXPECT_NE(signV4(cases[1].in).canonicalRequest.find("my-header2:\"a b c\"\n"), std::string::npos);
  EXPECT_EQ(cases[2].in.payloadHashHex,
            "9095672bbd1f56dfc5b65f3e153adc8731a4a654192329106275f4c7b24d0b6e");
}

TEST(SigV4, SigningKeys) {
  const std::string secret = "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY";
  // Both checks use the same secret, region and service, so the different keys come from the date
  // alone.
  EXPECT_EQ(engine::toHex(sigV4SigningKey(secret, "20150830", "us-east-1", "iam")),
            "c4afb1cc5771d871763a393e44b703571b55cc28424d1a5e86da6ed3c154a4b9");
  EXPECT_EQ(engine::toHex(sigV4SigningKey(secret, "20120215", "us-east-1", "iam")),
            "f4780e2d9f65fa895f9c67b32ce1baf0b0d8a43505a000a1a9e090d414db404d");
}

TEST(SigV4, AmzDateIsUtcBasicForm) {
  using namespace std::chrono;
  const auto t = system_clock::time_point(seconds(1440938160));  // 2015-08-30 12:36:00 UTC
  EXPECT_EQ(amzDate(t), "20150830T123600Z");
}

}  // namespace
}  // namespace dynamodb
