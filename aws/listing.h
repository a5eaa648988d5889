#pragma once
// A bucket listing (XML) as a plain record: an element's attributes become fields, its text
// `value`, each child a field named after it (repeated names collect into a list in
// document order); an element with nothing but text is that text, an empty one false.
// `Contents` and `CommonPrefixes` are always lists when present.

#include <optional>
#include <string_view>

#include "engine/storage/xml.h"
#include "nlohmann/json.hpp"

namespace aws {

nlohmann::json xmlRecord(const engine::XmlElement& element);
// The record of the root element; nothing when the text holds no XML element.
std::optional<nlohmann::json> parseListing(std::string_view xml);

}  // namespace aws
