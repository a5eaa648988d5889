/*
 * Turns listing XML into JSON in two passes. xmlRecord converts the element tree recursively, and
 * can tell a list from a single entry only by meeting a name twice. parseListing then wraps a lone
 * entry, so callers loop over one result and many alike.
 */
#include "aws/listing.h"

namespace aws {
namespace {

bool blank(const std::string& s) {
  return s.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

nlohmann::json xmlRecord(const engine::XmlElement& element) {
  if (element.attributes.empty() && element.children.empty())
    return element.text.empty() ? nlohmann::json(false) : nlohmann::json(element.text);
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [name, value] : element.attributes) out[name] = value;
  // Blank text, such as the indentation between child elements, would otherwise add a stray value
  // field.
  if (!blank(element.text)) out["value"] = element.text;
  for (const engine::XmlElement& child : element.children) {
    nlohmann::json value = xmlRecord(child);
    // Attributes share these fields, so a child named like an attribute joins its value in a list.
    auto it = out.find(child.name);
    if (it == out.end()) {
      out[child.name] = std::move(value);
      continue;
    }
    // A record is never a list itself, so a list here means the name came before.
    if (!it->is_array()) *it = nlohmann::json::array({*it});
    it->push_back(std::move(value));
  }
  return out;
}

std::optional<nlohmann::json> parseListing(std::string_view xml) {
  auto root = engine::parseXml(xml);
  if (!root) return std::nullopt;
  nlohmann::json record = xmlRecord(*root);
  if (!record.is_object()) return record;
  for (const char* always : {"Contents", "CommonPrefixes"}) {
    auto it = record.find(always);
    if (it != record.end() && !it->is_array()) *it = nlohmann::json::array({*it});
  }
  return record;
}

}  // namespace aws
