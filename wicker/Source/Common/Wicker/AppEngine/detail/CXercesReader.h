#pragma once

#include <cstddef>
#include <memory>

namespace Wicker::AppEngine {
class CSkinParser;
}

namespace Wicker::AppEngine::detail {

/// One SAX2 reader of the XML library over a text in memory, feeding its
/// element events to a parser. The reader opens no file and no URL: no
/// external DTD is loaded, external entities resolve to empty texts, and a
/// security manager bounds entity expansion. One read at a time; the parser
/// must outlive the reader. The library's reader is kept between reads.
class CXercesReader {
public:
  enum class EResult { Read, OutOfMemory, InternalError, Stopped };

  explicit CXercesReader(CSkinParser& parser);
  ~CXercesReader();
  CXercesReader(const CXercesReader&) = delete;
  CXercesReader& operator=(const CXercesReader&) = delete;

  /// Reads the bytes (not copied; they must stay for the call). Errors of
  /// the XML go to the parser as messages; an exception ends the read.
  EResult Parse(const char* bytes, std::size_t length);
  /// The line of the latest event; 0 outside a read.
  int GetLine() const;

private:
  struct Impl;
  std::unique_ptr<Impl> mImpl;
};

} // namespace Wicker::AppEngine::detail
