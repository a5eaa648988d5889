/*
 * Builds the Authorization value for a request by string assembly and hashing, keeping no state
 * between calls. signV4 reduces the request to one canonical text, hashes that into a string to
 * sign, and signs it with a key that sigV4SigningKey derives for one day, region and service.
 * amzDate produces time stamps in the form signV4 cuts its date from.
 */
#include "dynamodb/sigv4_signer.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <map>

#include "engine/crypto/digest.h"

namespace dynamodb {
namespace {

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Trims the value and folds each run of blanks inside it to one, as the standard asks.
std::string canonicalValue(const std::string& v) {
  std::string out;
  bool blank = false;
  for (char c : v) {
    if (c == ' ' || c == '\t') {
      // Blanks before the first character are dropped, and trailing ones stay pending and are
      // never written: "  a \t b " gives "a b".
      blank = !out.empty();
      continue;
    }
    if (blank) out.push_back(' ');
    blank = false;
    out.push_back(c);
  }
  return out;
}

}  // namespace

std::string sigV4SigningKey(const std::string& secretKey, const std::string& dateStamp,
                            const std::string& region, const std::string& service) {
  // Each step's raw bytes key the next one, so neither the order nor the binary form may change.
  const std::string kDate = engine::hmacSha256("AWS4" + secretKey, dateStamp);
  const std::string kRegion = engine::hmacSha256(kDate, region);
  const std::string kService = engine::hmacSha256(kRegion, service);
  return engine::hmacSha256(kService, "aws4_request");
}

SigV4Result signV4(const SigV4Input& in) {
  // Names sorted; a name given more than once has its values joined by commas in order.
  std::map<std::string, std::string> canonical;
  for (const auto& [name, value] : in.headers) {
    // emplace keeps an entry that already exists, so "X-A: 1" followed by "x-a: 2" becomes
    // "x-a:1,2".
    auto [it, fresh] = canonical.emplace(lower(name), canonicalValue(value));
    if (!fresh) {
      it->second.push_back(',');
      it->second.append(canonicalValue(value));
    }
  }
  SigV4Result r;
  std::string headerBlock;
  for (const auto& [name, value] : canonical) {
    headerBlock += name + ":" + value + "\n";
    if (!r.signedHeaders.empty()) r.signedHeaders += ";";
    r.signedHeaders += name;
  }
  // headerBlock already ends in a newline; the one added after it makes the empty line between
  // headers and signed names.
  r.canonicalRequest = in.method + "\n" + in.canonicalUri + "\n" + in.canonicalQuery + "\n" +
                       headerBlock + "\n" + r.signedHeaders + "\n" + in.payloadHashHex;

  const std::string dateStamp = in.amzDate.substr(0, 8);
  const std::string scope = dateStamp + "/" + in.region + "/" + in.service + "/aws4_request";
  r.stringToSign = "AWS4-HMAC-SHA256\n" + in.amzDate + "\n" + scope + "\n" +
                   engine::sha256Hex(r.canonicalRequest);
  const std::string key = sigV4SigningKey(in.secretKey, dateStamp, in.region, in.service);
  r.signature = engine::toHex(engine::hmacSha256(key, r.stringToSign));
  r.authorization = "AWS4-HMAC-SHA256 Credential=" + in.accessKeyId + "/" + scope +
                    ", SignedHeaders=" + r.signedHeaders + ", Signature=" + r.signature;
  return r;
}

std::string amzDate(std::chrono::system_clock::time_point t) {
  const std::time_t secs = std::chrono::system_clock::to_time_t(t);
  std::tm utc{};
  // The format below writes a literal Z, which is true only of UTC fields.
  gmtime_r(&secs, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
  return buf;
}

}  // namespace dynamodb
