#include "parse/server_time.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/storage/json.h"

namespace parse {
namespace {

// Ceiling of ms / 1000 for non-negative whole milliseconds.
std::int64_t ceilSeconds(std::int64_t ms) {
  // Unlike (ms + 999) / 1000, this cannot overflow near the type's maximum.
  return ms / 1000 + (ms % 1000 != 0 ? 1 : 0);
}

std::optional<std::int64_t> fromDouble(double ms) {
  // NaN passes both comparisons, so isfinite has to catch it before the cast.
  if (!std::isfinite(ms) || ms < 0 || ms > 9.0e18) return std::nullopt;
  return static_cast<std::int64_t>(std::ceil(ms / 1000.0));
}

}  // namespace

std::optional<std::int64_t> serverTimeSeconds(const engine::HttpResponse& answer) {
  if (answer.isError) return std::nullopt;
  const auto parsed = engine::parseJson(answer.body);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const nlohmann::json& doc = *parsed;
  const auto code = doc.find("statusCode");
  if (code == doc.end() || !code->is_number() || code->get<double>() != 200) return std::nullopt;
  const auto body = doc.find("body");
  if (body == doc.end()) return std::nullopt;

  if (body->is_number_integer()) {
    const auto ms = body->get<std::int64_t>();
    if (ms < 0) return std::nullopt;
    return ceilSeconds(ms);
  }
  if (body->is_number_float()) return fromDouble(body->get<double>());
  if (!body->is_string()) return std::nullopt;

  const std::string text = body->get<std::string>();
  const char* first = text.data();
  const char* last = first + text.size();
  std::int64_t ms = 0;
  if (auto [end, ec] = std::from_chars(first, last, ms); ec == std::errc() && end == last)
    return ms < 0 ? std::nullopt : std::optional(ceilSeconds(ms));
  double d = 0;
  if (auto [end, ec] = std::from_chars(first, last, d); ec == std::errc() && end == last)
    return fromDouble(d);
  return std::nullopt;
}

}  // namespace parse
