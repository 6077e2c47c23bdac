// Cursor files come from skins: any bytes must give a cursor image within
// the side limit, its hot spot inside, or nothing; never a crash.
#include <platform/gui/Cursor.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const platform::gui::CursorImage cursor = platform::gui::decodeCursorFile(data, size);
  if (cursor.isEmpty())
    return 0;
  const auto& p = cursor.pixels;
  if (p.bitsPerPixel() != 32 || p.width() > platform::gui::kMaxCursorSide ||
      p.height() > platform::gui::kMaxCursorSide || cursor.hotX < 0 || cursor.hotY < 0 || cursor.hotX >= p.width() ||
      cursor.hotY >= p.height())
    std::abort();
  for (std::int32_t y = 0; y < p.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(p.row(y));
    for (std::int32_t x = 0; x < p.width(); ++x) {
      const std::uint32_t a = row[x] >> 24;
      if (((row[x] >> 16) & 255) > a || ((row[x] >> 8) & 255) > a || (row[x] & 255) > a)
        std::abort();
    }
  }
  return 0;
}
