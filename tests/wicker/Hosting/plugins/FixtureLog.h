// The call log of a hosting test fixture, kept in the module and read by the
// test through an exported function (the test holds the module open, so the
// log outlives each load of the plug-in).
#pragma once

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

namespace lmx::hosting_fixture {

class Log {
public:
  // Locked: the tests load plug-ins on several threads at once.
  void add(const std::string& line) {
    std::lock_guard<std::mutex> lock(mMutex);
    mText += line + "\n";
  }
  void clear() {
    std::lock_guard<std::mutex> lock(mMutex);
    mText.clear();
  }
  /// Copies the log into out (size bytes, terminated); returns its full length.
  int copyTo(char* out, int size) const {
    std::lock_guard<std::mutex> lock(mMutex);
    if (out && size > 0) {
      const std::size_t n = std::min(mText.size(), static_cast<std::size_t>(size - 1));
      std::memcpy(out, mText.data(), n);
      out[n] = '\0';
    }
    return static_cast<int>(mText.size());
  }

private:
  mutable std::mutex mMutex;
  std::string mText;
};

} // namespace lmx::hosting_fixture
