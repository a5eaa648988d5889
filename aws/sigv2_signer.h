#pragma once
// Signature Version 2 of the object storage service, header form.
//
//   std::string sts = stringToSign("PUT", md5b64, "binary/octet-stream", "", headers,
//                                  "/bucket/photos/a.jpg");
//   headers.emplace_back("Authorization", authorization(keyId, secret, sts));
//
// The date travels in "x-amz-date", so the Date line of the string to sign is empty and the
// date appears among the amz headers: the form the real service and the local stand-in both
// check the same way.

#include <chrono>
#include <string>

#include "engine/net/http.h"

namespace aws {

// "Tue, 27 Mar 2007 19:36:42 GMT" (UTC, English names whatever the locale).
std::string httpDate(std::chrono::system_clock::time_point t);

// method \n Content-MD5 \n Content-Type \n Date \n amz-headers resource. The amz headers are
// those whose names start with "x-amz-" (any case), lower-cased, sorted, one "name:value\n"
// each; repeated names join their values with ",".
std::string stringToSign(const std::string& method, const std::string& contentMd5,
                         const std::string& contentType, const std::string& date,
                         const engine::HttpHeaders& headers, const std::string& resource);

// Base64 of HMAC-SHA1(secret, stringToSign).
std::string signature(const std::string& secret, const std::string& stringToSign);
// "AWS <key id>:<signature>".
std::string authorization(const std::string& keyId, const std::string& secret,
                          const std::string& stringToSign);

// An object key as it goes into the URL and the signed resource alike: each "/"-separated
// piece percent-encoded (letters, digits and "-_.~" kept). Pieces "." and ".." stay as they
// are; the HTTP client sends the path as given, without folding them away.
std::string encodeKey(const std::string& key);
// A query value: everything but letters, digits and "-_.~" percent-encoded.
std::string encodeQueryValue(const std::string& value);

}  // namespace aws
