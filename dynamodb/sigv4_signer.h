#pragma once
// AWS Signature Version 4 over a request's method, path, query, chosen headers and payload.
// The caller passes exactly the headers to sign; the result names them in SignedHeaders.

#include <chrono>
#include <string>

#include "engine/net/http.h"

namespace dynamodb {

struct SigV4Input {
  std::string method = "POST";
  std::string canonicalUri = "/";
  std::string canonicalQuery;   // already encoded and sorted
  engine::HttpHeaders headers;  // the headers to sign, with the values that are sent
  std::string payloadHashHex;   // lower-case hex SHA-256 of the body
  std::string amzDate;          // "20150830T123600Z"
  std::string region;
  std::string service;
  std::string accessKeyId;
  std::string secretKey;
};

struct SigV4Result {
  std::string canonicalRequest;
  std::string stringToSign;
  std::string signedHeaders;  // "content-type;host;x-amz-date;x-amz-target"
  std::string signature;      // lower-case hex
  std::string authorization;  // the Authorization header's value
};

SigV4Result signV4(const SigV4Input& in);

// kSigning as raw bytes: HMAC chain over date, region, service and "aws4_request".
std::string sigV4SigningKey(const std::string& secretKey, const std::string& dateStamp,
                            const std::string& region, const std::string& service);

// "YYYYMMDDTHHMMSSZ" in UTC.
std::string amzDate(std::chrono::system_clock::time_point t);

}  // namespace dynamodb
