/*
 * Ties a whole XML document to the named-value stream of its root element and moves it between
 * files, memory and text. Loading clears the document, parses the new content and ends in
 * TakeRoot, which points the stream at the new root or leaves it without an element. The stream
 * holds a bare pointer into the document, so clearing the document and resetting that pointer
 * belong together. Saving and copying print the document again.
 */
#include "Wicker/Serialization/CXmlDataObject.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <platform/os/File.h>

namespace Wicker::Serialization {

CXmlDocHolder::CXmlDocHolder()
    : mDocument(std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE)) {}

// Defined here because destroying the unique_ptr needs the complete XMLDocument type, which the
// header only declares.
CXmlDocHolder::~CXmlDocHolder() = default;

// The holder is the first base, so the document exists before the stream part is built and
// outlives it. The stream starts with a null element until the root has been made.
CXmlDataObject::CXmlDataObject(const char* rootName, std::int32_t mode) : CXmlBaseDataObject(nullptr, mode) {
  tinyxml2::XMLDocument& document = GetDocument();
  document.InsertEndChild(document.NewDeclaration());
  tinyxml2::XMLElement* root = document.NewElement(rootName != nullptr && *rootName != 0 ? rootName : "Root");
  document.InsertEndChild(root);
  SetElement(root);
}

CXmlDataObject::CXmlDataObject(const CXmlDataObject& other)
    : CXmlDocHolder(), CXmlBaseDataObject(nullptr, other.GetMode(), other.GetContext(), other.IsPartial()) {
  // Set before parsing so that a failure to read the copied text is reported. If other has no
  // element after a failed load, the copy ends up without one too.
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
    // The message is put together before Clear, which resets the document's error state along with
    // the partly built tree.
    std::string message = std::string("Cannot read the XML ") + what + ": " + document.ErrorStr();
    Log(Core::IMessageLog::kError, message.c_str(), nullptr);
    document.Clear();
    return false;
  }
  tinyxml2::XMLElement* root = document.RootElement();
  // Text holding only a comment, for example, parses without error but has no root.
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
  // Clear has destroyed the nodes, so the old element and its index must go at once. The previous
  // content is therefore lost even when the new text is refused.
  SetElement(nullptr);
  if (text == nullptr) {
    Log(Core::IMessageLog::kError, "No XML text", nullptr);
    return false;
  }
  const std::size_t size = length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
  // The limit is 64 * 1048576 = 67108864 bytes; a text of exactly that size is still accepted.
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
  // Opened without waiting: a pipe or device in the file's place is refused.
  std::string content;
  // A null path is treated as a missing file and logged without a name.
  const int error = path != nullptr ? platform::os::readRegularFile(path, kMaxDocumentBytes, content) : ENOENT;
  if (error != 0) {
    const char* what = error == EFBIG                                 ? "The file is too large"
                       : error == platform::os::File::kNotRegularFile ? "Not a regular file"
                       : error == ENOENT                              ? "Cannot open the file"
                                                                      : "Cannot read the file";
    Log(Core::IMessageLog::kError, what, path);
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
  // strlen leaves out the terminating zero, which must not end up in the file.
  const std::size_t size = std::strlen(printer.CStr());
  std::size_t done = 0;
  // The commit is reached only after the whole text was written, so a failed write does not
  // replace the target.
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
