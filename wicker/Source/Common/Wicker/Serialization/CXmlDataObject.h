#pragma once

#include <cstddef>
#include <memory>

#include "Wicker/Serialization/CXmlBaseDataObject.h"

namespace tinyxml2 {
class XMLDocument;
}

namespace Wicker::Serialization {

/// Owns the XML document behind a CXmlDataObject: entities processed, white
/// space preserved.
class CXmlDocHolder {
public:
  CXmlDocHolder();
  ~CXmlDocHolder();
  CXmlDocHolder(const CXmlDocHolder&) = delete;
  CXmlDocHolder& operator=(const CXmlDocHolder&) = delete;
  tinyxml2::XMLDocument& GetDocument() const { return *mDocument; }

private:
  std::unique_ptr<tinyxml2::XMLDocument> mDocument;
};

/// An XML document of named values: a declaration and one root element on
/// which the values live (CXmlBaseDataObject). Files, the state chunk and
/// clipboard texts are written and read through it.
///
/// Loading is outside input: a file or text larger than kMaxDocumentBytes,
/// malformed XML, or XML nested deeper than the parser allows gives false,
/// no element (every read then answers false) and an error in the message
/// log. SaveFile writes a temporary file beside the target and renames it
/// over the target, so a failed save keeps the old file. One thread at a
/// time; blocks on file I/O (not for the audio thread).
class CXmlDataObject : public CXmlDocHolder, public CXmlBaseDataObject {
public:
  static constexpr std::size_t kMaxDocumentBytes = 64u << 20;

  explicit CXmlDataObject(const char* rootName = "Root", std::int32_t mode = 0);
  /// A copy through the compact text of the other's document, with its mode,
  /// context and partial flag.
  CXmlDataObject(const CXmlDataObject& other);
  ~CXmlDataObject() override;

  /// The first element of the file becomes the root, whatever its name.
  bool LoadFile(const char* path);
  /// As LoadFile, from memory; length -1: up to the terminating zero. The
  /// text need not be terminated when a length is given.
  bool Parse(const char* text, long length = -1);
  /// Indented, one element per line.
  bool SaveFile(const char* path) const;
  /// The document on one line, as a new[] text the caller delete[]s. True.
  bool ToText(char*& text) const;

private:
  bool TakeRoot(const char* what);
};

} // namespace Wicker::Serialization
