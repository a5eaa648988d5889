#pragma once
// Typed attribute values of the table service ({"S": "abc"}, {"N": "42"}, ...) and the
// flattening of answers into plain records.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace dynamodb {

using Json = nlohmann::json;

Json S(std::string text);
Json N(std::int64_t number);
Json N(double number);
Json BOOL(bool value);

// The decimal text a number travels as: integral values without a fraction ("4321"), others
// in the shortest form that reads back to the same double. Nothing for non-numbers.
std::optional<std::string> numberText(const Json& number);

// An N member read back: integral texts within 64 bits stay exact integers, anything else
// becomes a double. A text that is no number stays text.
Json numberFromText(const std::string& text);

// First level only: S, B, SS, NS, BS, M and L keep their member; N becomes a number;
// NULL becomes true; values that are not typed objects are copied.
Json flattenRecord(const Json& typedRecord);

// How many list elements a `result` holds: a list's size; an object counts none.
std::size_t countElements(const Json& result);

}  // namespace dynamodb
