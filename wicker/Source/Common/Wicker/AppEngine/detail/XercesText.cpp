#include "XercesText.h"

#include <memory>
#include <string>

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLString.hpp>

#include "XercesPlatform.h"

namespace Wicker::AppEngine::detail {

namespace {
/// One transcoder per thread: made once, so a text costs one conversion and
/// no look-up of the encoding.
xercesc::XMLTranscoder* Utf8Transcoder() {
  thread_local std::unique_ptr<xercesc::XMLTranscoder> transcoder;
  xercesc::XMLTransService* service = XercesTransService();
  if (!transcoder && service != nullptr) {
    xercesc::XMLTransService::Codes code = xercesc::XMLTransService::Ok;
    transcoder.reset(
        service->makeNewTranscoderFor(xercesc::XMLRecognizer::UTF_8, code, 16 * 1024, XercesMemoryManager()));
  }
  return transcoder.get();
}
} // namespace

/// Narrows a text of ASCII characters only (most names and values of a
/// skin) into out; false, out unspecified, when another character occurs.
bool NarrowAscii(const char16_t* text, std::string& out) {
  out.clear();
  for (const char16_t* p = text; *p != 0; ++p) {
    if (*p >= 0x80)
      return false;
    out.push_back(static_cast<char>(*p));
  }
  return true;
}

void WithUtf8Text(const char16_t* text, void (*use)(void*, const char*, std::size_t), void* context) {
  // ASCII is its own UTF-8: such texts skip the transcoder and its buffer.
  thread_local std::string ascii;
  if (text != nullptr && NarrowAscii(text, ascii)) {
    use(context, ascii.c_str(), ascii.size());
    return;
  }
  xercesc::XMLTranscoder* transcoder = text != nullptr && *text != 0 ? Utf8Transcoder() : nullptr;
  if (transcoder == nullptr) {
    use(context, "", 0);
    return;
  }
  xercesc::TranscodeToStr utf8(text, xercesc::XMLString::stringLen(text), transcoder, XercesMemoryManager());
  use(context, reinterpret_cast<const char*>(utf8.str()), utf8.length());
}

void AssignUtf8(const char16_t* text, Core::CString& out) {
  if (text == nullptr || *text == 0) {
    out.Assign("");
    return;
  }
  thread_local std::string ascii;
  if (NarrowAscii(text, ascii)) {
    out.Assign(ascii.c_str(), false);
    return;
  }
  xercesc::XMLTranscoder* transcoder = Utf8Transcoder();
  if (transcoder == nullptr) {
    out.Assign("");
    return;
  }
  xercesc::TranscodeToStr utf8(text, xercesc::XMLString::stringLen(text), transcoder, XercesMemoryManager());
  out.Assign("");
  out.Append(reinterpret_cast<const char*>(utf8.str()), static_cast<int>(utf8.length()), false);
}

} // namespace Wicker::AppEngine::detail
