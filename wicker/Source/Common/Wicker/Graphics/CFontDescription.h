#pragma once
#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TDynamicVectorString.h"
#include "Wicker/Graphics/IFont.h"

#include <cstdint>
#include <string>

namespace Wicker::Graphics {

/// A description's values, as the font manager keys them: equal when every
/// field is; hashed (FNV-1a, 64 bits) over the face name's bytes only.
struct FontDescriptionValue {
  std::string faceName;
  int size = 0;
  int quality = 1;
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int sizeUnit = 1;

  friend bool operator==(const FontDescriptionValue&, const FontDescriptionValue&) = default;
};

std::uint64_t HashFontFace(const char* faceName);

struct FontDescriptionHash {
  std::size_t operator()(const FontDescriptionValue& v) const { return std::size_t(HashFontFace(v.faceName.c_str())); }
};

/// An observable font description. Defaults: empty face, size 0 (the
/// platform's default height), antialiased, weight 400, character height.
class CFontDescription : public virtual IFontDescription {
public:
  CFontDescription() = default;
  /// The values, with a change event of its own.
  CFontDescription(const CFontDescription& other) : mValue(other.mValue) {}
  explicit CFontDescription(const IFontDescription& other) { CopyFrom(other); }
  CFontDescription& operator=(const CFontDescription&) = delete;

  /// Through the setters: listeners hear of each value that changes.
  virtual void CopyFrom(const CFontDescription& other);
  virtual void CopyFrom(const IFontDescription& other);

  void SetFaceName(const char* face) override;
  const char* GetFaceName() const override { return mValue.faceName.c_str(); }
  void SetSize(int size, int sizeUnit) override;
  int GetSize() const override { return mValue.size; }
  int GetSizeUnit() const override { return mValue.sizeUnit; }
  void SetQuality(int quality) override;
  int GetQuality() const override { return mValue.quality; }
  void SetWeight(int weight) override;
  int GetWeight() const override { return mValue.weight; }
  void SetItalic(bool on) override;
  bool IsItalic() const override { return mValue.italic; }
  void SetUnderline(bool on) override;
  bool IsUnderline() const override { return mValue.underline; }
  void SetStrikeOut(bool on) override;
  bool IsStrikeOut() const override { return mValue.strikeOut; }

  const FontDescriptionValue& GetValue() const { return mValue; }
  static FontDescriptionValue ValueOf(const IFontDescription& d);
  Core::CEventProvider& GetChangedEvent() { return mChanged; }

private:
  template <class T> void Assign(T& field, const T& value);

  FontDescriptionValue mValue;
  Core::CEventProvider mChanged;
};

} // namespace Wicker::Graphics
