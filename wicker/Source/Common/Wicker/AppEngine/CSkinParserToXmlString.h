#pragma once

#include "Wicker/AppEngine/CSkinParser.h"
#include "Wicker/Core/TDynamicVectorString.h"

namespace Wicker::AppEngine {

/// A parser that writes every element no handler takes back out as XML:
/// one start and one end tag per line, attributes in the map's order with
/// escaped values, no declaration and no text. The text only grows.
class CSkinParserToXmlString : public CSkinParser {
public:
  using CSkinParser::CSkinParser;
  const Core::CString& GetXmlString() const { return mXml; }

protected:
  bool DispatchStartElement(const char* name, Containers::INamedAttributes& attributes) override;
  bool DispatchEndElement(const char* name) override;

private:
  Core::CString mXml;
};

} // namespace Wicker::AppEngine
