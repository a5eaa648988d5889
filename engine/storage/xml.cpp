/*
 * Parses XML with pugixml and copies the element tree into plain values, since the pugixml
 * document ends with the call. Syntax errors, a DOCTYPE and a missing root are refused before the
 * copying starts.
 */
#include "engine/storage/xml.h"

#include <pugixml.hpp>

#include "engine/storage/files.h"

namespace engine {

namespace {

// Appends to out, so out must start empty. The root is depth 1: 256 nested levels pass and the
// 257th fails, leaving out half filled for the caller to drop.
bool convert(const pugi::xml_node& node, XmlElement& out, int depth) {
  if (depth > kMaxXmlDepth) return false;
  out.name = node.name();
  for (const auto& a : node.attributes()) out.attributes.emplace_back(a.name(), a.value());
  for (const auto& child : node.children()) {
    switch (child.type()) {
      case pugi::node_pcdata:
      case pugi::node_cdata:
        // Pieces around child elements are joined: <a>x<b/>y</a> gives "xy".
        out.text += child.value();
        break;
      case pugi::node_element: {
        out.children.emplace_back();
        if (!convert(child, out.children.back(), depth + 1)) return false;
        break;
      }
      default:
        break;
    }
  }
  return true;
}

}  // namespace

// The first match wins. The pointer goes into the attributes vector and is good only until that
// vector changes.
const std::string* XmlElement::attribute(std::string_view key) const {
  for (const auto& [k, v] : attributes)
    if (k == key) return &v;
  return nullptr;
}

Result<XmlElement> parseXml(std::string_view text) {
  pugi::xml_document doc;
  // parse_doctype keeps a DOCTYPE as a node, so it can be seen and refused.
  unsigned options = pugi::parse_default | pugi::parse_doctype;
  auto res = doc.load_buffer(text.data(), text.size(), options, pugi::encoding_auto);
  if (!res) {
    return Error{std::string("not valid XML: ") + res.description() + " (at byte " +
                 std::to_string(res.offset) + ")"};
  }
  for (const auto& n : doc.children())
    if (n.type() == pugi::node_doctype) return Error{"XML with a DOCTYPE is not accepted"};
  pugi::xml_node root = doc.document_element();
  if (!root) return Error{"XML without a root element"};
  XmlElement out;
  if (!convert(root, out, 1)) return Error{"XML nested too deeply"};
  return out;
}

Result<XmlElement> readXmlFile(const std::string& path) {
  auto text = readWholeFile(path);
  if (!text) return Error{text.error()};
  auto root = parseXml(*text);
  if (!root) return Error{path + ": " + root.error()};
  return root;
}

}  // namespace engine
