// A tolerant XML tokenizer for SVG: start tags with their attributes and end
// tags, in document order. Comments, processing instructions, CDATA, text and
// DOCTYPE declarations (with an internal subset) are skipped; entities other
// than the five predefined ones and character references are left as written,
// never expanded. Malformed markup ends the scan where it stops making sense.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::svg {

struct XmlAttribute {
  std::string_view name;
  std::string value; ///< references decoded
};

class XmlSink {
public:
  virtual ~XmlSink() = default;
  /// False stops the scan.
  virtual bool startElement(std::string_view name, const std::vector<XmlAttribute>& attributes) = 0;
  virtual bool endElement(std::string_view name) = 0;
};

/// Scans the text; an end tag closes the innermost open element of that name
/// (and those inside it); one with no open match is dropped; elements still
/// open at the end are closed. False when the sink stopped it.
bool scanXml(std::string_view text, XmlSink& sink);

/// The five predefined entities and decimal or hexadecimal character
/// references as UTF-8; anything else is copied unchanged.
std::string decodeReferences(std::string_view raw);

} // namespace platform::svg
