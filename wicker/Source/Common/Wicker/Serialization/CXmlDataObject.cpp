#include "Wicker/Serialization/CXmlDataObject.h"

#include <tinyxml2.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <platform/os/File.h>

namespace Wicker::Serialization {

CXmlDocHolder::CXmlDocHolder()
    : mDocument(std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE)) {}

CXmlDocHolder::~CXmlDocHolder() = default;

CXmlDataObject::CXmlDataObject(const char* rootName, std::int32_t mode) : CXmlBaseDataObject(nullptr, mode) {
  tinyxml2::XMLDocument& document = GetDocument();
  document.InsertEndChild(document.NewDeclaration());
  tinyxml2::XMLElement* root = document.NewElement(rootName != nullptr && *rootName != 0 ? rootName : "Root");
  document.InsertEndChild(root);
  SetElement(root);
}

CXmlDataObject::CXmlDataObject(const CXmlDataObject& other)
    : CXmlDocHolder(), CXmlBaseDataObject(nullptr, other.GetMode(), other.GetContext(), other.IsPartial()) {
  SetMessageLog(other.GetMessageLog());
  char* text = nullptr;
  other.ToText(text);
  Parse(text);
  delete[] text;
}

CXmlDataObject::~CXmlDataObject() = default;

bool CXmlDataObject::TakeRoot(const char* what) {
  tinyxml2::XMLDocument& document = GetDocument();
  SetElement(nullptr);
  if (document.Error()) {
    std::string message = std::string("Cannot read the XML ") + what + ": " + document.ErrorStr();
    Log(Core::IMessageLog::kError, message.c_str(), nullptr);
    document.Clear();
    return false;
  }
  tinyxml2::XMLElement* root = document.RootElement();
  if (root == nullptr) {
    Log(Core::IMessageLog::kError, "The XML document has no element", nullptr);
    return false;
  }
  SetElement(root);
  return true;
}

bool CXmlDataObject::Parse(const char* text, long length) {
  tinyxml2::XMLDocument& document = GetDocument();
  document.Clear();
  SetElement(nullptr);
  if (text == nullptr) {
    Log(Core::IMessageLog::kError, "No XML text", nullptr);
    return false;
  }
  const std::size_t size = length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
  if (size > kMaxDocumentBytes) {
    Log(Core::IMessageLog::kError, "The XML text is too large", nullptr);
    return false;
  }
  // The parser reads exactly size bytes, so text from elsewhere (the
  // clipboard) need not end with a zero.
  document.Parse(text, size);
  return TakeRoot("text");
}

bool CXmlDataObject::LoadFile(const char* path) {
  GetDocument().Clear();
  SetElement(nullptr);
  std::FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
  if (file == nullptr) {
    Log(Core::IMessageLog::kError, "Cannot open the file", path);
    return false;
  }
  std::string content;
  char chunk[65536];
  bool tooLarge = false;
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
    if (got == 0)
      break;
    if (content.size() + got > kMaxDocumentBytes) {
      tooLarge = true;
      break;
    }
    content.append(chunk, got);
  }
  const bool readError = std::ferror(file) != 0;
  std::fclose(file);
  if (tooLarge || readError) {
    Log(Core::IMessageLog::kError, tooLarge ? "The file is too large" : "Cannot read the file", path);
    return false;
  }
  GetDocument().Parse(content.data(), content.size());
  return TakeRoot("file");
}

bool CXmlDataObject::SaveFile(const char* path) const {
  if (path == nullptr || *path == 0)
    return false;
  // Written beside the target and renamed over it, so a failed save keeps
  // the old file whole.
  platform::os::ReplacingFile file;
  if (file.begin(path) != 0) {
    Log(Core::IMessageLog::kError, "Cannot create the file", path);
    return false;
  }
  tinyxml2::XMLPrinter printer(nullptr, false);
  GetDocument().Print(&printer);
  const std::size_t size = std::strlen(printer.CStr());
  std::size_t done = 0;
  if (file.file().writeAll(printer.CStr(), size, done) != 0 || file.commit() != 0) {
    Log(Core::IMessageLog::kError, "Cannot write the file", path);
    return false;
  }
  return true;
}

bool CXmlDataObject::ToText(char*& text) const {
  tinyxml2::XMLPrinter printer(nullptr, true);
  GetDocument().Print(&printer);
  const int size = printer.CStrSize(); // includes the terminating zero
  text = new char[size > 0 ? size : 1];
  if (size > 0)
    std::memcpy(text, printer.CStr(), static_cast<std::size_t>(size));
  else
    text[0] = 0;
  return true;
}

} // namespace Wicker::Serialization
