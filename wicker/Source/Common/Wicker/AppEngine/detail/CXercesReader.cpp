#include "CXercesReader.h"

#include <new>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax/EntityResolver.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/ContentHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include "Wicker/AppEngine/CSkinParser.h"
#include "Wicker/AppEngine/CXMLNamedAttributes.h"
#include "XercesPlatform.h"
#include "XercesText.h"

namespace Wicker::AppEngine::detail {

namespace {
/// Thrown from a callback once a limit stopped the parse: the library
/// unwinds its read and Parse answers Stopped.
struct CStopReading {};

/// Entity expansions one document may make; the library ends the read with
/// a fatal error beyond it.
constexpr XMLSize_t kEntityExpansionLimit = 10000;

// The reader's feature and property names (the library's XMLUni values),
// spelt here: the module binds the library on its first call and cannot
// refer to its variables.
constexpr XMLCh kLoadExternalDTD[] = u"http://apache.org/xml/features/nonvalidating/load-external-dtd";
constexpr XMLCh kDisableDefaultEntityResolution[] = u"http://apache.org/xml/features/disable-default-entity-resolution";
constexpr XMLCh kSecurityManager[] = u"http://apache.org/xml/properties/security-manager";
} // namespace

/// Carries the library's handler interfaces and forwards what the
/// preprocessor sees: elements with their attributes, the locator and the
/// messages. On the three interfaces rather than DefaultHandler, whose
/// inline fatalError throws the library's exception type and so would tie
/// the module to the library's type information at load.
class CSaxAdapter : public xercesc::ContentHandler, public xercesc::ErrorHandler, public xercesc::EntityResolver {
public:
  explicit CSaxAdapter(CSkinParser& parser) : mParser(parser) {}

  // What the preprocessor does not use.
  void characters(const XMLCh* const, const XMLSize_t) override {}
  void endDocument() override {}
  void ignorableWhitespace(const XMLCh* const, const XMLSize_t) override {}
  void processingInstruction(const XMLCh* const, const XMLCh* const) override {}
  void startDocument() override {}
  void startPrefixMapping(const XMLCh* const, const XMLCh* const) override {}
  void endPrefixMapping(const XMLCh* const) override {}
  void skippedEntity(const XMLCh* const) override {}
  void resetErrors() override {}

  void setDocumentLocator(const xercesc::Locator* const locator) override { mLocator = locator; }

  void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname,
                    const xercesc::Attributes& attributes) override {
    CheckStopped();
    AssignUtf8(qname, mName);
    CXMLNamedAttributes map;
    const XMLSize_t count = attributes.getLength();
    for (XMLSize_t i = 0; i < count; ++i)
      map.AddXMLAttribute(attributes.getQName(i), attributes.getValue(i));
    mParser.ReaderStartElement(mName.CStr(), map);
    CheckStopped();
  }

  void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname) override {
    CheckStopped();
    AssignUtf8(qname, mName);
    mParser.ReaderEndElement(mName.CStr());
    CheckStopped();
  }

  void warning(const xercesc::SAXParseException& e) override { Forward(CSkinParser::EReaderMessage::Warning, e); }
  void error(const xercesc::SAXParseException& e) override { Forward(CSkinParser::EReaderMessage::Error, e); }
  void fatalError(const xercesc::SAXParseException& e) override { Forward(CSkinParser::EReaderMessage::Fatal, e); }

  /// Every external entity and DTD is an empty text: nothing is fetched.
  xercesc::InputSource* resolveEntity(const XMLCh* const, const XMLCh* const systemId) override {
    static const XMLByte kNothing[1] = {0};
    return new xercesc::MemBufInputSource(kNothing, 0, systemId != nullptr ? systemId : u"", false,
                                          XercesMemoryManager());
  }

  int GetLine() const { return mLocator != nullptr ? static_cast<int>(mLocator->getLineNumber()) : 0; }
  void Forget() { mLocator = nullptr; }

private:
  void CheckStopped() const {
    if (mParser.IsReadingStopped())
      throw CStopReading{};
  }
  void Forward(CSkinParser::EReaderMessage kind, const xercesc::SAXParseException& e) {
    Core::CString message;
    AssignUtf8(e.getMessage(), message);
    mParser.ReaderMessage(kind, static_cast<int>(e.getLineNumber()), message.CStr());
  }

  CSkinParser& mParser;
  const xercesc::Locator* mLocator = nullptr;
  Core::CString mName;
};

struct CXercesReader::Impl {
  explicit Impl(CSkinParser& parser) : adapter(parser) {}
  CSaxAdapter adapter;
  xercesc::SecurityManager security;
  // Made at the first read and kept for the next ones: making a reader
  // costs more than reading a small file with it.
  std::unique_ptr<xercesc::SAX2XMLReader> reader;
};

CXercesReader::CXercesReader(CSkinParser& parser) : mImpl(std::make_unique<Impl>(parser)) {
  mImpl->security.setEntityExpansionLimit(kEntityExpansionLimit);
}

CXercesReader::~CXercesReader() = default;

int CXercesReader::GetLine() const { return mImpl->adapter.GetLine(); }

CXercesReader::EResult CXercesReader::Parse(const char* bytes, std::size_t length) {
  EResult result = EResult::Read;
  try {
    xercesc::MemoryManager* memory = XercesMemoryManager();
    if (memory == nullptr)
      return EResult::InternalError;
    if (!mImpl->reader) {
      std::unique_ptr<xercesc::SAX2XMLReader> reader(xercesc::XMLReaderFactory::createXMLReader(memory));
      reader->setContentHandler(&mImpl->adapter);
      reader->setErrorHandler(&mImpl->adapter);
      reader->setEntityResolver(&mImpl->adapter);
      reader->setFeature(kLoadExternalDTD, false);
      reader->setFeature(kDisableDefaultEntityResolution, true);
      reader->setProperty(kSecurityManager, &mImpl->security);
      mImpl->reader = std::move(reader);
    }
    xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes), length, u"", false, memory);
    mImpl->reader->parse(source);
  } catch (const CStopReading&) {
    result = EResult::Stopped;
  } catch (const xercesc::OutOfMemoryException&) {
    result = EResult::OutOfMemory;
  } catch (const std::bad_alloc&) {
    result = EResult::OutOfMemory;
  } catch (...) {
    result = EResult::InternalError;
  }
  mImpl->adapter.Forget();
  // A read that ended in an exception may leave the reader half reset:
  // the next read gets a fresh one.
  if (result != EResult::Read)
    mImpl->reader.reset();
  return result;
}

} // namespace Wicker::AppEngine::detail
