#pragma once

#include <string>
#include <vector>

#include "Wicker/Core/TCommand.h"
#include "Wicker/Core/TValueInterfaces.h"
#include "Wicker/Graphics/C2DGraphicsBase.h"
#include "Wicker/Graphics/DrawUtilities.h"
#include "Wicker/Graphics/IFont.h"

namespace Wicker::Graphics {

/// How a text sits in its drawer. Flags: bit 0 single line, bit 1 word break
/// (kept for the skin; the drawer itself does not read them).
struct CTextOptions {
  std::uint8_t flags = 1;
  int verticalAlignment = 1;
  int horizontalAlignment = 1;
  double angle = 0.0;
};

/// Draws one observed text with a font, a text colour, a background colour or
/// none, alignment and rotation; optionally sized to the text (its extent plus
/// 3 pixels each way); a text too wide is cut (fit mode 1), cut with "..."
/// (2, never shorter than "...") or abbreviated (3). The text value is not
/// owned and must outlive the drawer.
///
/// Cuts fall on UTF-8 character boundaries, and the longest text that fits is
/// found by bisection, so a megabyte of text costs a few dozen measurements.
class CTextDrawer : public C2DGraphicsBase {
public:
  enum EFitMode : int { kFitNone = 0, kFitTruncate = 1, kFitEllipsis = 2, kFitAbbreviate = 3 };

  explicit CTextDrawer(Core::TIConstValue<const char*>* text);
  ~CTextDrawer() override;
  CTextDrawer(const CTextDrawer&) = delete;
  CTextDrawer& operator=(const CTextDrawer&) = delete;

  void Draw(IDrawSurface& surface) override;
  bool HitTest(const Core::C2DPoint&) override { return true; }
  /// Accepted only when transparent; an opaque drawer resets its own to 1.
  bool SetOpacity(double opacity) override;
  bool IsTransparent() override { return mTransparent; }

  void SetAutoSize(bool width, bool height);
  void SetAutoSizeBoth(bool on) { SetAutoSize(on, on); }
  void SetColor(CByteColor colour);
  CByteColor GetColor() const { return mColour; }
  void SetBackgroundColor(CByteColor colour);
  /// True: no background fill.
  void SetDrawFlag(bool transparent);
  void SetFitMode(int mode);
  int GetFitMode() const { return mFitMode; }
  bool IsAutoWidth() const { return mAutoWidth; }
  bool IsAutoHeight() const { return mAutoHeight; }
  bool IsTransparentBackground() const { return mTransparent; }
  /// The font set, null until one is.
  const IFont* GetFont() const { return mFont; }
  void SetFont(const IFont& font);
  void SetTextOptions(const CTextOptions& options);
  CTextOptions GetTextOptions() const { return mOptions; }
  /// The text's size; with the word-break flag, unrotated and a positive
  /// width, the size of its lines broken at spaces inside that width.
  Core::C2DSize Measure(int width, IDrawSurface* surface);
  /// The automatic sides measured again (at the current width when only
  /// the height is automatic).
  void UpdateSize();
  /// With broken lines and only the height automatic, the height is the
  /// lines' at the new width.
  void SetSize(Core::C2DSize size) override;
  /// The text as the fit mode would draw it on this surface with this font.
  std::string FitText(IDrawSurface& surface, const std::string& text) const;
  /// The observed text now ("" without one).
  std::string CurrentText() const;

private:
  void OnTextChanged();
  CTextPlacement Placement() const;
  bool BreaksLines(int width) const { return (mOptions.flags & 2) != 0 && mOptions.angle == 0 && width > 0; }
  /// The text broken at spaces into lines no wider than width (a word
  /// wider than that keeps a line of its own), and at line feeds unless
  /// single line.
  std::vector<std::string> BreakLines(const std::string& text, int width, IDrawSurface* surface) const;

  Core::TIConstValue<const char*>* mText;
  IFont* mFont;
  CTextOptions mOptions;
  CByteColor mColour;
  CByteColor mBackground;
  bool mTransparent = false;
  bool mAutoWidth = true;
  bool mAutoHeight = true;
  int mFitMode = kFitNone;
  Core::TCommand<CTextDrawer> mTextChanged;
  double mOpacity = 1.0;
};

} // namespace Wicker::Graphics
