// The message-shaped event vocabulary of the window tree: Win32 ids, their
// wParam/lParam packing and the private ids the frameworks keep.
#pragma once

#include <cstdint>

namespace platform::gui {

/// One event as a window's handler sees it. time is the event's timestamp in
/// milliseconds (the back end's clock; input carries the server's time).
struct Msg {
  std::uint32_t id = 0;
  std::uint64_t wParam = 0;
  std::int64_t lParam = 0;
  std::uint32_t time = 0;
};

/// Message ids, as Win32 numbers them.
namespace msg {
inline constexpr std::uint32_t kNull = 0x0000;
inline constexpr std::uint32_t kCreate = 0x0001;
inline constexpr std::uint32_t kDestroy = 0x0002;
inline constexpr std::uint32_t kMove = 0x0003;
inline constexpr std::uint32_t kSize = 0x0005;
inline constexpr std::uint32_t kActivate = 0x0006;
inline constexpr std::uint32_t kSetFocus = 0x0007;
inline constexpr std::uint32_t kKillFocus = 0x0008;
inline constexpr std::uint32_t kEnable = 0x000A;
inline constexpr std::uint32_t kPaint = 0x000F;
inline constexpr std::uint32_t kClose = 0x0010;
inline constexpr std::uint32_t kEraseBkgnd = 0x0014;
inline constexpr std::uint32_t kShowWindow = 0x0018;
inline constexpr std::uint32_t kActivateApp = 0x001C;
inline constexpr std::uint32_t kSetCursor = 0x0020;
inline constexpr std::uint32_t kMouseActivate = 0x0021;
inline constexpr std::uint32_t kNotify = 0x004E;
inline constexpr std::uint32_t kNcCreate = 0x0081;
inline constexpr std::uint32_t kNcDestroy = 0x0082;
inline constexpr std::uint32_t kNcHitTest = 0x0084;
inline constexpr std::uint32_t kKeyDown = 0x0100;
inline constexpr std::uint32_t kKeyUp = 0x0101;
inline constexpr std::uint32_t kChar = 0x0102;
inline constexpr std::uint32_t kSysKeyDown = 0x0104;
inline constexpr std::uint32_t kSysKeyUp = 0x0105;
inline constexpr std::uint32_t kSysChar = 0x0106;
inline constexpr std::uint32_t kCommand = 0x0111;
inline constexpr std::uint32_t kSysCommand = 0x0112;
inline constexpr std::uint32_t kTimer = 0x0113;
inline constexpr std::uint32_t kHScroll = 0x0114;
inline constexpr std::uint32_t kVScroll = 0x0115;
inline constexpr std::uint32_t kMenuCommand = 0x0126;
inline constexpr std::uint32_t kCtlColorEdit = 0x0133;
inline constexpr std::uint32_t kCtlColorListBox = 0x0134;
inline constexpr std::uint32_t kCtlColorBtn = 0x0135;
inline constexpr std::uint32_t kCtlColorStatic = 0x0138;
inline constexpr std::uint32_t kMouseMove = 0x0200;
inline constexpr std::uint32_t kLButtonDown = 0x0201;
inline constexpr std::uint32_t kLButtonUp = 0x0202;
inline constexpr std::uint32_t kLButtonDblClk = 0x0203;
inline constexpr std::uint32_t kRButtonDown = 0x0204;
inline constexpr std::uint32_t kRButtonUp = 0x0205;
inline constexpr std::uint32_t kRButtonDblClk = 0x0206;
inline constexpr std::uint32_t kMButtonDown = 0x0207;
inline constexpr std::uint32_t kMButtonUp = 0x0208;
inline constexpr std::uint32_t kMButtonDblClk = 0x0209;
inline constexpr std::uint32_t kMouseWheel = 0x020A;
inline constexpr std::uint32_t kXButtonDown = 0x020B;
inline constexpr std::uint32_t kXButtonUp = 0x020C;
inline constexpr std::uint32_t kXButtonDblClk = 0x020D;
inline constexpr std::uint32_t kMouseHWheel = 0x020E;
inline constexpr std::uint32_t kCaptureChanged = 0x0215;
inline constexpr std::uint32_t kMouseHover = 0x02A1;
inline constexpr std::uint32_t kMouseLeave = 0x02A3;
inline constexpr std::uint32_t kPrint = 0x0317;
inline constexpr std::uint32_t kPrintClient = 0x0318;
inline constexpr std::uint32_t kUser = 0x0400;
inline constexpr std::uint32_t kApp = 0x8000;

// Private ids, kept as the frameworks number them.
inline constexpr std::uint32_t kWickerInvoke = 0x8001; ///< Wicker's invoker (marker 1234567 in lParam)
inline constexpr std::uint32_t kNrvFirst = 0x1400;     ///< nrv's event bridge (5120) ...
inline constexpr std::uint32_t kNrvLast = 0x1403;      ///< ... to its file-dialog result
inline constexpr std::uint32_t kReflectBase = 0xBC00;  ///< reflected notification: kReflectBase + original id
} // namespace msg

/// MK_ flags in wParam of mouse messages.
namespace mk {
inline constexpr std::uint64_t kLButton = 0x0001;
inline constexpr std::uint64_t kRButton = 0x0002;
inline constexpr std::uint64_t kShift = 0x0004;
inline constexpr std::uint64_t kControl = 0x0008;
inline constexpr std::uint64_t kMButton = 0x0010;
inline constexpr std::uint64_t kXButton1 = 0x0020;
inline constexpr std::uint64_t kXButton2 = 0x0040;
} // namespace mk

/// NcHitTest results.
namespace ht {
inline constexpr std::int64_t kTransparent = -1;
inline constexpr std::int64_t kNowhere = 0;
inline constexpr std::int64_t kClient = 1;
} // namespace ht

/// Activate's low word.
namespace wa {
inline constexpr std::uint64_t kInactive = 0;
inline constexpr std::uint64_t kActive = 1;
inline constexpr std::uint64_t kClickActive = 2;
} // namespace wa

/// Size's wParam.
inline constexpr std::uint64_t kSizeRestored = 0;
/// One wheel notch (WHEEL_DELTA).
inline constexpr int kWheelDelta = 120;

/// MAKELPARAM of two signed 16-bit values (coordinates, sizes).
constexpr std::int64_t makeLParam(int low, int high) {
  return static_cast<std::int64_t>(static_cast<std::uint32_t>((static_cast<std::uint32_t>(high) & 0xFFFFu) << 16 |
                                                              (static_cast<std::uint32_t>(low) & 0xFFFFu)));
}
/// GET_X_LPARAM / GET_Y_LPARAM: the signed low and high words.
constexpr int lParamX(std::int64_t lParam) {
  return static_cast<std::int16_t>(lParam & 0xFFFF);
}
constexpr int lParamY(std::int64_t lParam) {
  return static_cast<std::int16_t>((lParam >> 16) & 0xFFFF);
}
/// MAKEWPARAM-style packing of the wheel: key flags low, signed delta high.
constexpr std::uint64_t makeWheelWParam(std::uint64_t keys, int delta) {
  return (keys & 0xFFFFu) | (static_cast<std::uint64_t>(static_cast<std::uint16_t>(delta)) << 16);
}
constexpr int wheelDelta(std::uint64_t wParam) {
  return static_cast<std::int16_t>((wParam >> 16) & 0xFFFF);
}

/// True when v fits the signed 16-bit coordinates of the packing.
constexpr bool fitsCoordinate(long long v) {
  return v >= -32768 && v <= 32767;
}

} // namespace platform::gui
