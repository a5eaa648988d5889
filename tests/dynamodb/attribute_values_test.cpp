/*
 * Checks the conversion between plain JSON and the typed attribute values of DynamoDB, where a
 * number travels as text, as in {"N":"42"}. The main concern is that numbers survive both
 * directions without gaining a fraction or losing digits. The rest fixes how deep a record is
 * flattened and what counts as an element.
 */
#include "dynamodb/attribute_values.h"

#include <gtest/gtest.h>

namespace dynamodb {
namespace {

TEST(AttributeValues, Builders) {
  EXPECT_EQ(S("abc"), Json::parse(R"({"S":"abc"})"));
  EXPECT_EQ(N(std::int64_t{1700000001}), Json::parse(R"({"N":"1700000001"})"));
  EXPECT_EQ(N(2.5), Json::parse(R"({"N":"2.5"})"));
  EXPECT_EQ(BOOL(true), Json::parse(R"({"BOOL":true})"));
}

TEST(AttributeValues, NumberTextHasNoStrayFraction) {
  const std::pair<Json, const char*> cases[] = {
      {4321, "4321"},
      {-3, "-3"},
      {Json(1700000001.0), "1700000001"},
      {Json(0.1), "0.1"},
      {Json(2.5), "2.5"},
      {Json(std::uint64_t{18446744073709551615u}), "18446744073709551615"},
  };
  for (const auto& [number, text] : cases) EXPECT_EQ(numberText(number).value_or("?"), text);
  // Only JSON numbers have a number text; a string of digits or a bool gives no value.
  EXPECT_FALSE(numberText(Json("12")));
  EXPECT_FALSE(numberText(Json(true)));
}

TEST(AttributeValues, NumbersStayExactWithin64Bits) {
  const Json big = numberFromText("9007199254740993");  // 2^53 + 1: a double would round
  ASSERT_TRUE(big.is_number_integer());
  EXPECT_EQ(big.get<std::int64_t>(), 9007199254740993);
  EXPECT_EQ(numberFromText("-9223372036854775808").get<std::int64_t>(), INT64_MIN);
  // 2^64 - 1 is too large for a signed integer but fits an unsigned one. The 30-digit number below
  // fits neither and becomes a double, so it is no longer exact.
  EXPECT_TRUE(numberFromText("18446744073709551615").is_number_unsigned());
  EXPECT_TRUE(numberFromText("123456789012345678901234567890").is_number_float());
  EXPECT_DOUBLE_EQ(numberFromText("1.5").get<double>(), 1.5);
  EXPECT_EQ(numberFromText("42"), Json(42));
}

TEST(AttributeValues, FlattenFirstLevelOnly) {
  const Json typed = Json::parse(R"({
    "s": {"S": "abc"}, "n": {"N": "42"}, "f": {"N": "0.5"}, "b": {"BOOL": true},
    "nul": {"NULL": true}, "bin": {"B": "AAE="}, "ss": {"SS": ["x", "y"]},
    "ns": {"NS": ["1", "2"]}, "bs": {"BS": ["AA=="]},
    "m": {"M": {"inner": {"N": "7"}}}, "l": {"L": [{"S": "q"}]},
    "raw": 5, "empty": {}
  })");
  // Just the outer type tag is taken off: members of maps and lists keep theirs, and number sets
  // stay text. A NULL becomes true, and values without a tag, such as 5 or {}, pass through.
  const Json plain = flattenRecord(typed);
  const Json expected = Json::parse(R"({
    "s": "abc", "n": 42, "f": 0.5, "b": true, "nul": true, "bin": "AAE=",
    "ss": ["x", "y"], "ns": ["1", "2"], "bs": ["AA=="],
    "m": {"inner": {"N": "7"}}, "l": [{"S": "q"}], "raw": 5, "empty": {}
  })");
  EXPECT_EQ(plain, expected);
}

TEST(AttributeValues, CountElements) {
  EXPECT_EQ(countElements(Json::parse("[1,2]")), 2u);
  // This object has two members yet counts as 0, so its members are not what is counted.
  EXPECT_EQ(countElements(Json::parse(R"({"Count":0,"Items":[]})")), 0u);
}

}  // namespace
}  // namespace dynamodb
