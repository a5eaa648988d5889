// Signature Version 2 against the published examples, and the request forms built on it.

#include <gtest/gtest.h>

#include "aws/bucket.h"
#include "aws/sigv2_signer.h"
#include "tests/support/net_rig.h"

namespace aws {
namespace {

using std::chrono::system_clock;

struct Vector {
  const char* what;
  const char* keyId;
  const char* secret;
  const char* method;
  const char* md5;
  const char* type;
  const char* date;
  engine::HttpHeaders headers;
  const char* resource;
  const char* signature;
};

TEST(SigV2, PublishedExamples) {
  const char* guideId = "AKIAIOSFODNN7EXAMPLE";
  const char* guideSecret = "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY";
  const Vector vectors[] = {
      {"object GET",
       guideId,
       guideSecret,
       "GET",
       "",
       "",
       "Tue, 27 Mar 2007 19:36:42 +0000",
       {},
       "/johnsmith/photos/puppy.jpg",
       "bWq2s1WEIj+Ydj0vQ697zp+IXMU="},
      {"object PUT",
       guideId,
       guideSecret,
       "PUT",
       "",
       "image/jpeg",
       "Tue, 27 Mar 2007 21:15:45 +0000",
       {},
       "/johnsmith/photos/puppy.jpg",
       "MyyxeRY7whkBe+bq8fHCL/2kKUg="},
      {"list",
       guideId,
       guideSecret,
       "GET",
       "",
       "",
       "Tue, 27 Mar 2007 19:42:41 +0000",
       {},
       "/johnsmith/",
       "htDYFYduRNen8P9ZfE/s9SuKy0U="},
      {"list all buckets",
       guideId,
       guideSecret,
       "GET",
       "",
       "",
       "Wed, 28 Mar 2007 01:29:59 +0000",
       {},
       "/",
       "qGdzdERIC03wnaRNKh6OqZehG9s="},
      {"PUT with MD5 and amz headers",
       "44CF9590006BF252F707",
       "OtxrzxIsfpFjA7SwPzILwy8Bw21TLhquhboDYROV",
       "PUT",
       "c8fdb181845a4ca6b8fec737b3581d76",
       "text/html",
       "Thu, 17 Nov 2005 18:49:58 GMT",
       // Out of order and in mixed case: the string to sign sorts and lower-cases them.
       {{"X-Amz-Meta-Author", "foo@bar.com"},
        {"Content-Type", "text/html"},
        {"X-Amz-Magic", "abracadabra"}},
       "/quotes/nelson",
       "jZNOcbfWmD/A/f3hSvVzXZjM2HU="},
  };
  for (const Vector& v : vectors) {
    SCOPED_TRACE(v.what);
    const std::string sts = stringToSign(v.method, v.md5, v.type, v.date, v.headers, v.resource);
    EXPECT_EQ(signature(v.secret, sts), v.signature) << sts;
    EXPECT_EQ(authorization(v.keyId, v.secret, sts),
              std::string("AWS ") + v.keyId + ":" + v.signature);
  }
  EXPECT_EQ(stringToSign("PUT", "c8fdb181845a4ca6b8fec737b3581d76", "text/html",
                         "Thu, 17 Nov 2005 18:49:58 GMT",
                         {{"X-Amz-Meta-Author", "foo@bar.com"}, {"x-amz-magic", "abracadabra"}},
                         "/quotes/nelson"),
            "PUT\nc8fdb181845a4ca6b8fec737b3581d76\ntext/html\nThu, 17 Nov 2005 18:49:58 "
            "GMT\nx-amz-magic:abracadabra\nx-amz-meta-author:foo@bar.com\n/quotes/nelson");
}

TEST(SigV2, HttpDateIsEnglishUtc) {
  // 2007-03-27 19:36:42 UTC.
  EXPECT_EQ(httpDate(system_clock::time_point(std::chrono::seconds(1175024202))),
            "Tue, 27 Mar 2007 19:36:42 GMT");
  EXPECT_EQ(httpDate(system_clock::time_point(std::chrono::seconds(0))),
            "Thu, 01 Jan 1970 00:00:00 GMT");
}

TEST(SigV2, KeysAreEncodedPieceByPiece) {
  struct Case {
    const char* key;
    const char* encoded;
  };
  const Case cases[] = {
      {"photos/puppy.jpg", "photos/puppy.jpg"},
      {"a b/c+d&e=f", "a%20b/c%2Bd%26e%3Df"},
      {"a/../b", "a/../b"},
      {"./x", "./x"},
      {"a/.hidden/..b", "a/.hidden/..b"},
      {"dir/", "dir/"},
      {"\xC3\xBC?#%", "%C3%BC%3F%23%25"},
      {"~_-.", "~_-."},
  };
  for (const Case& c : cases) EXPECT_EQ(encodeKey(c.key), c.encoded) << c.key;
  EXPECT_EQ(encodeQueryValue("a/b c"), "a%2Fb%20c");
}

// What a bucket sends: the x-amz-date form, signed over the final headers.
TEST(SigV2, RequestsSignTheHeadersTheySend) {
  testing_support::NetRig rig;
  const auto when = system_clock::time_point(std::chrono::seconds(1175024202));
  Bucket bucket(rig.http, {.endpoint = "https://objects.test/",
                           .bucketName = "johnsmith",
                           .accessKeyId = "AKIAIOSFODNN7EXAMPLE",
                           .secretKey = "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY",
                           .wallClock = [when] { return when; }});
  EXPECT_EQ(bucket.host(), "https://objects.test/johnsmith");

  auto header = [](const S3Request& r, const std::string& name) -> std::optional<std::string> {
    for (const auto& [n, v] : r.headers)
      if (n == name) return v;
    return std::nullopt;
  };
  const S3Request put = bucket.build("PUT", "photos/my puppy.jpg", "", "hello",
                                     {{"content-type", "image/jpeg"}, {"x-amz-meta-a", "1"}});
  EXPECT_EQ(put.url, "https://objects.test/johnsmith/photos/my%20puppy.jpg");
  EXPECT_EQ(header(put, "Date"), "Tue, 27 Mar 2007 19:36:42 GMT");
  EXPECT_EQ(header(put, "x-amz-date"), "Tue, 27 Mar 2007 19:36:42 GMT");
  EXPECT_EQ(header(put, "Content-Length"), "5");
  EXPECT_EQ(header(put, "Content-MD5"), "XUFAKrxLKna5cZ2REBfFkg==");  // MD5 of "hello"
  EXPECT_FALSE(header(put, "Content-Type"));  // replaced by the caller's, whatever its case
  EXPECT_EQ(header(put, "content-type"), "image/jpeg");
  const std::string sts =
      "PUT\nXUFAKrxLKna5cZ2REBfFkg==\nimage/jpeg\n\n"
      "x-amz-date:Tue, 27 Mar 2007 19:36:42 GMT\nx-amz-meta-a:1\n"
      "/johnsmith/photos/my%20puppy.jpg";
  EXPECT_EQ(
      header(put, "Authorization"),
      "AWS AKIAIOSFODNN7EXAMPLE:" + signature("wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY", sts));

  // Length and digest describe what is sent, whatever the caller gave.
  const S3Request lying =
      bucket.build("PUT", "k", "", "hello", {{"Content-Length", "99"}, {"Content-MD5", "AAAA"}});
  EXPECT_EQ(header(lying, "Content-Length"), "5");
  EXPECT_EQ(header(lying, "Content-MD5"), "XUFAKrxLKna5cZ2REBfFkg==");

  const S3Request del = bucket.build("DELETE", "a", "", "", {});
  EXPECT_EQ(header(del, "Content-Length"), "0");
  EXPECT_FALSE(header(del, "Content-MD5"));
  EXPECT_FALSE(header(del, "Content-Type"));
  EXPECT_TRUE(header(del, "Date") && header(del, "Authorization"));

  const S3Request list = bucket.build("GET", std::nullopt, "prefix=a%2F", "", {});
  EXPECT_EQ(list.url, "https://objects.test/johnsmith?prefix=a%2F");
}

}  // namespace
}  // namespace aws
