/*
 * Lets the base parser dispatch each element first, then appends the tag if no start handler is
 * registered for its name. Start and end use the same test, which keeps the tags paired, and the
 * base's result is returned either way.
 */
#include "Wicker/AppEngine/CSkinParserToXmlString.h"

#include <memory>

#include "Wicker/Serialization/XmlTextEncoding.h"

namespace Wicker::AppEngine {

bool CSkinParserToXmlString::DispatchStartElement(const char* name, Containers::INamedAttributes& attributes) {
  const bool result = CSkinParser::DispatchStartElement(name, attributes);
  if (HasStartHandler(name))
    return result;
  mXml.Append("<");
  mXml.Append(name);
  // Attributes that do not offer the const interface are left out, and the tag is written bare.
  if (const auto* readable = dynamic_cast<const Containers::IConstNamedAttributes*>(&attributes)) {
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(readable->CreateNameIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*>> values(readable->CreateValueIterator());
    if (names && values)
      for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next()) {
        // EscapeXmlAttribute's buffer is owned here; a null one is written as an empty value.
        std::unique_ptr<char[]> escaped(Serialization::EscapeXmlAttribute(values->GetValue()));
        mXml.Append(" ");
        mXml.Append(names->GetValue());
        mXml.Append("=\"");
        mXml.Append(escaped ? escaped.get() : "");
        mXml.Append("\"");
      }
  }
  mXml.Append(">\n");
  return result;
}

bool CSkinParserToXmlString::DispatchEndElement(const char* name) {
  const bool result = CSkinParser::DispatchEndElement(name);
  if (!HasStartHandler(name)) {
    mXml.Append("</");
    mXml.Append(name);
    mXml.Append(">\n");
  }
  return result;
}

} // namespace Wicker::AppEngine
