/*
 * Builds the typed values that requests carry and turns typed answers back into plain JSON.
 * Numbers travel as text in both directions: numberText() writes them for N(), and
 * numberFromText() reads them back for flattenRecord(). The functions share no state.
 */
#include "dynamodb/attribute_values.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace dynamodb {

Json S(std::string text) {
  return Json{{"S", std::move(text)}};
}
Json N(std::int64_t number) {
  return Json{{"N", std::to_string(number)}};
}
// An infinite or NaN value has no number text and is sent as "0".
Json N(double number) {
  return Json{{"N", numberText(Json(number)).value_or("0")}};
}
Json BOOL(bool value) {
  return Json{{"BOOL", value}};
}

std::optional<std::string> numberText(const Json& number) {
  // The library counts unsigned values as integers too, so they are left to the next test; values
  // above the signed range would not fit here.
  if (number.is_number_integer() && !number.is_number_unsigned())
    return std::to_string(number.get<std::int64_t>());
  if (number.is_number_unsigned()) return std::to_string(number.get<std::uint64_t>());
  if (!number.is_number_float()) return std::nullopt;
  const double d = number.get<double>();
  if (!std::isfinite(d)) return std::nullopt;
  // The limit lies just below 2^63, which keeps the cast in range. 4321.0 becomes "4321", while
  // 0.1 goes on to to_chars.
  if (d == std::trunc(d) && std::fabs(d) < 9.2e18) return std::to_string(std::int64_t(d));
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
  if (ec != std::errc()) return std::nullopt;
  return std::string(buf, end);
}

Json numberFromText(const std::string& text) {
  const char* first = text.data();
  const char* last = first + text.size();
  std::int64_t i = 0;
  // Each attempt must consume the whole text: "1.5" stops at the point here and ends up as a
  // double.
  if (auto [end, ec] = std::from_chars(first, last, i); ec == std::errc() && end == last) return i;
  std::uint64_t u = 0;
  if (auto [end, ec] = std::from_chars(first, last, u); ec == std::errc() && end == last) return u;
  double d = 0;
  if (auto [end, ec] = std::from_chars(first, last, d); ec == std::errc() && end == last) return d;
  // Out of range for a double ("1e999"): strtod gives the nearest value it can.
  if (!text.empty()) {
    char* end = nullptr;
    const double approx = std::strtod(text.c_str(), &end);
    if (end == text.c_str() + text.size()) return approx;
  }
  return text;
}

Json flattenRecord(const Json& typedRecord) {
  Json plain = Json::object();
  if (!typedRecord.is_object()) return plain;
  for (const auto& [name, value] : typedRecord.items()) {
    if (!value.is_object() || value.empty()) {
      plain[name] = value;
      continue;
    }
    // Looks at the first member only, as a typed value has just one.
    const auto member = value.begin();
    if (member.key() == "N" && member.value().is_string())
      plain[name] = numberFromText(member.value().get<std::string>());
    else if (member.key() == "NULL")
      plain[name] = true;
    else
      plain[name] = member.value();
  }
  return plain;
}

std::size_t countElements(const Json& result) {
  return result.is_array() ? result.size() : 0;
}

}  // namespace dynamodb
