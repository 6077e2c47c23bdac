#pragma once
#include "Wicker/Graphics/NativeHandles.h"

namespace Wicker::Graphics {

/// A font described by face, size and style. Setters fire the description's
/// change only when a value really changes.
class IFontDescription {
public:
  virtual void SetFaceName(const char* face) = 0;
  virtual const char* GetFaceName() const = 0;
  /// sizeUnit 1: size is the character (em) height; any other: the cell height.
  virtual void SetSize(int size, int sizeUnit) = 0;
  virtual int GetSize() const = 0;
  virtual int GetSizeUnit() const = 0;
  /// 0 default, 1 antialiased, 2 ClearType, 3 not antialiased.
  virtual void SetQuality(int quality) = 0;
  virtual int GetQuality() const = 0;
  virtual void SetWeight(int weight) = 0;
  virtual int GetWeight() const = 0;
  virtual void SetItalic(bool on) = 0;
  virtual bool IsItalic() const = 0;
  virtual void SetUnderline(bool on) = 0;
  virtual bool IsUnderline() const = 0;
  virtual void SetStrikeOut(bool on) = 0;
  virtual bool IsStrikeOut() const = 0;
  virtual ~IFontDescription() = default;
};

/// A font a draw surface can select: its description (which belongs to the
/// font; changing it changes the font) and its native font, made on demand.
class IFont {
public:
  virtual IFontDescription* GetDescription() = 0;
  virtual const IFontDescription* GetDescription() const = 0;
  virtual double GetCharacterHeight(HDC reference) = 0;
  /// Owned by the caller.
  virtual IFont* Clone() const = 0;
  /// Null when no native font could be made; a changed font is re-made first.
  virtual HFONT GetHandle() = 0;
  virtual HFONT GetHandle() const = 0;
  virtual ~IFont() = default;
};

} // namespace Wicker::Graphics
