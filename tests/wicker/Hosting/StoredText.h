#pragma once
// The stored form of a value as one line of XML in the typed element form
// (each value an element named by its type, its name in "name"), so that a
// golden text pins every name, type, value and the writing order.

#include <string>

#include "Wicker/Serialization/CXmlDataObject.h"

inline std::string StoredText(const Wicker::Serialization::ISerialize& value, bool* written = nullptr) {
  Wicker::Serialization::CXmlDataObject xml("Root", 2);
  const bool ok = value.Serialize(&xml);
  if (written != nullptr)
    *written = ok;
  char* text = nullptr;
  xml.ToText(text);
  std::string result(text != nullptr ? text : "");
  delete[] text;
  // The document's declaration is the XML layer's, not the value's.
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  if (result.compare(0, declaration.size(), declaration) == 0)
    result.erase(0, declaration.size());
  return result;
}

/// A document of that form to read from; partial as asked.
inline bool ParseStored(Wicker::Serialization::CXmlDataObject& xml, const std::string& text, bool partial = false) {
  const bool ok = xml.Parse(text.c_str(), static_cast<long>(text.size()));
  xml.SetPartial(partial);
  return ok;
}
