/*
 * Builds the text a request is signed over and the header value made from it, and encodes keys and
 * query values for the URL. The date and the encoded key go into stringToSign, whose result
 * authorization signs through signature. The service recomputes the same text from the request it
 * receives, so the headers and key signed must be those sent. Nothing here keeps state between
 * calls.
 */
#include "aws/sigv2_signer.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <map>

#include "engine/crypto/base64.h"
#include "engine/crypto/digest.h"

namespace aws {
namespace {

bool unreserved(unsigned char c) {
  // Taking an unsigned char matters for bytes above 127: isalnum is undefined for negative values.
  return std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~';
}

std::string percent(unsigned char c) {
  // The high and low four bits pick one digit each, so a space, 0x20, gives %20.
  static const char* hex = "0123456789ABCDEF";
  return {'%', hex[c >> 4], hex[c & 15]};
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

std::string httpDate(std::chrono::system_clock::time_point t) {
  static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t secs = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char out[40];
  std::snprintf(out, sizeof out, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[tm.tm_wday],
                tm.tm_mday, months[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return out;
}

std::string stringToSign(const std::string& method, const std::string& contentMd5,
                         const std::string& contentType, const std::string& date,
                         const engine::HttpHeaders& headers, const std::string& resource) {
  // The map supplies the sorted order, and names are lower-cased before they go in so that
  // X-Amz-Date and x-amz-date meet in one entry.
  std::map<std::string, std::string> amz;
  for (const auto& [name, value] : headers) {
    const std::string n = lower(name);
    if (!n.starts_with("x-amz-")) continue;
    auto [it, fresh] = amz.emplace(n, value);
    if (!fresh) it->second += "," + value;
  }
  std::string out = method + "\n" + contentMd5 + "\n" + contentType + "\n" + date + "\n";
  for (const auto& [name, value] : amz) out += name + ":" + value + "\n";
  return out + resource;
}

std::string signature(const std::string& secret, const std::string& sts) {
  return engine::base64Encode(engine::hmacSha1(secret, sts));
}

std::string authorization(const std::string& keyId, const std::string& secret,
                          const std::string& sts) {
  return "AWS " + keyId + ":" + signature(secret, sts);
}

std::string encodeKey(const std::string& key) {
  std::string out;
  std::size_t at = 0;
  for (;;) {
    const std::size_t cut = key.find('/', at);
    const std::string piece =
        key.substr(at, cut == std::string::npos ? std::string::npos : cut - at);
    for (unsigned char c : piece) out += unreserved(c) ? std::string(1, c) : percent(c);
    // The exit comes after the piece is added, so a trailing slash survives: "a b/" gives a%20b,
    // then the slash, then an empty last piece.
    if (cut == std::string::npos) break;
    out += '/';
    at = cut + 1;
  }
  return out;
}

std::string encodeQueryValue(const std::string& value) {
  std::string out;
  for (unsigned char c : value) out += unreserved(c) ? std::string(1, c) : percent(c);
  return out;
}

}  // namespace aws
