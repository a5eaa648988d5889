#pragma once
// XML reading into plain values: the root element, and for each element its name,
// attributes and text, and its child elements in document order.
//
//   auto root = readXmlFile(path);
//   for (const auto& entry : root->children) entry.attribute("name");
//
// A document with a DOCTYPE is refused, so no entity can be declared and nothing outside
// the text is ever loaded. The five predefined entities and character references are read;
// any other reference stays in the text as written.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/result.h"

namespace engine {

struct XmlElement {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;  // document order
  std::string text;  // character data directly inside, CDATA included; comments dropped
  std::vector<XmlElement> children;

  // The value of that attribute, or null when it is absent ("" when present but empty).
  const std::string* attribute(std::string_view key) const;
};

inline constexpr int kMaxXmlDepth = 256;

Result<XmlElement> parseXml(std::string_view text);
Result<XmlElement> readXmlFile(const std::string& path);

}  // namespace engine
