#include "XercesText.h"

#include <memory>

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLString.hpp>

namespace Wicker::AppEngine::detail {

namespace {
/// One transcoder per thread: made once, so a text costs one conversion and
/// no look-up of the encoding.
xercesc::XMLTranscoder* Utf8Transcoder() {
  thread_local std::unique_ptr<xercesc::XMLTranscoder> transcoder;
  if (!transcoder) {
    xercesc::XMLTransService::Codes code = xercesc::XMLTransService::Ok;
    transcoder.reset(
        xercesc::XMLPlatformUtils::fgTransService->makeNewTranscoderFor(xercesc::XMLRecognizer::UTF_8, code, 16 * 1024));
  }
  return transcoder.get();
}
} // namespace

void WithUtf8Text(const char16_t* text, void (*use)(void*, const char*, std::size_t), void* context) {
  xercesc::XMLTranscoder* transcoder = text != nullptr && *text != 0 ? Utf8Transcoder() : nullptr;
  if (transcoder == nullptr) {
    use(context, "", 0);
    return;
  }
  xercesc::TranscodeToStr utf8(text, xercesc::XMLString::stringLen(text), transcoder);
  use(context, reinterpret_cast<const char*>(utf8.str()), utf8.length());
}

void AssignUtf8(const char16_t* text, Core::CString& out) {
  if (text == nullptr || *text == 0) {
    out.Assign("");
    return;
  }
  xercesc::XMLTranscoder* transcoder = Utf8Transcoder();
  if (transcoder == nullptr) {
    out.Assign("");
    return;
  }
  xercesc::TranscodeToStr utf8(text, xercesc::XMLString::stringLen(text), transcoder);
  out.Assign("");
  out.Append(reinterpret_cast<const char*>(utf8.str()), static_cast<int>(utf8.length()), false);
}

} // namespace Wicker::AppEngine::detail
