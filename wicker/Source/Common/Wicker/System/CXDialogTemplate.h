#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Wicker/System/CXDialogItem.h"

namespace Wicker::System {

/// What the caller of a custom message box passes besides text and caption.
struct SMessageBoxParams {
  /// Up to four button captions separated by "\n" (empty captions skipped);
  /// empty: one "OK" button.
  std::string customButtons;
  /// Closes the box with -1 after this many seconds; 0: never.
  int autoCloseSeconds = 0;
  bool vistaLook = true;
};

/// What the layout needs of the display, so that it is a pure computation.
struct SDialogMetrics {
  int baseUnitX = 8;  ///< horizontal dialog base unit, pixels
  int baseUnitY = 16; ///< vertical dialog base unit, pixels
  int screenWidth = 1920;
  int iconWidth = 32, iconHeight = 32;
  /// Pixel size of a text drawn with the message font, wrapped at widthLimit
  /// (0: one line). Default: 7 pixels a character, 16 a line, word wrap.
  std::function<void(const std::string& text, int widthLimit, int& width, int& height)> measure;
};

/// A message box laid out by the framework: the message, an optional icon
/// (type bits 0x10 stop, 0x20 question, 0x30 exclamation, 0x40
/// information), up to four custom buttons (ids 23..26) or a single "OK"
/// (id 1), optional auto-close. The layout is computed once, in pixels, and
/// kept in dialog units; a message-box service runs the box and answers
/// through OnCommand or OnAutoClose.
class CXDialogTemplate {
public:
  static constexpr int kMaxItems = 20;
  static constexpr int kCancelId = 2;
  static constexpr std::size_t kMaxText = 65535;

  CXDialogTemplate(const char* text, const char* caption, std::uint32_t type, const SMessageBoxParams& params,
                   const SDialogMetrics& metrics = SDialogMetrics());
  virtual ~CXDialogTemplate() = default;

  /// A button (its id) or Escape/the close box (kCancelId: 1 for an OK-only
  /// box, else -1). Ends the box.
  void OnCommand(int id);
  /// The auto-close timer ran out: -1. Ends the box.
  void OnAutoClose();
  bool IsDone() const { return mDone; }
  int GetResult() const { return mResult; }

  /// What Ctrl+C copies: caption, message and button captions (without "&",
  /// each followed by three blanks) between lines of 27 hyphens, CRLF lines.
  std::string GetCopyText() const;

  const std::string& GetText() const { return mText; }
  const std::string& GetCaption() const { return mCaption; }
  std::uint32_t GetType() const { return mType; }
  bool IsOkOnly() const { return mOkOnly; }
  int GetAutoCloseSeconds() const { return mParams.autoCloseSeconds; }
  const std::vector<CXDialogItem>& GetItems() const { return mItems; }
  /// The buttons among the items, in order.
  std::vector<const CXDialogItem*> GetButtons() const;
  int GetWidth() const { return mWidth; }   ///< dialog units
  int GetHeight() const { return mHeight; } ///< dialog units

private:
  void Layout(const SDialogMetrics& metrics);
  int ToUnitsX(int pixels) const { return pixels * 4 / mBaseX; }
  int ToUnitsY(int pixels) const { return pixels * 8 / mBaseY; }
  void AddItem(CXDialogItem item);

  std::string mText;
  std::string mCaption;
  std::uint32_t mType;
  SMessageBoxParams mParams;
  std::vector<CXDialogItem> mItems;
  bool mOkOnly = false;
  int mBaseX, mBaseY;
  int mWidth = 0, mHeight = 0;
  int mResult = -1;
  bool mDone = false;
};

} // namespace Wicker::System
