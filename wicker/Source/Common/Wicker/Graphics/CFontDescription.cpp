/*
 * Stores font attributes and tells listeners when one really changes. The setters compare, store
 * and then notify, so a listener already reads the new value and setting an equal one is silent.
 * ValueOf takes a plain snapshot of a description, which can then be compared and hashed as a key.
 */
#include "Wicker/Graphics/CFontDescription.h"

namespace Wicker::Graphics {

std::uint64_t HashFontFace(const char* faceName) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char* p = faceName != nullptr ? faceName : ""; *p != '\0'; ++p) {
    hash ^= static_cast<unsigned char>(*p);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

template <class T> void CFontDescription::Assign(T& field, const T& value) {
  if (field == value)
    return;
  field = value;
  mChanged.Notify();
}

// The cast picks the interface overload; without it the call would recurse forever.
void CFontDescription::CopyFrom(const CFontDescription& other) {
  CopyFrom(static_cast<const IFontDescription&>(other));
}

// Copying a description that differs in face and weight notifies twice, and the first time a
// listener sees the new face with the old weight.
void CFontDescription::CopyFrom(const IFontDescription& other) {
  SetFaceName(other.GetFaceName());
  SetSize(other.GetSize(), other.GetSizeUnit());
  SetQuality(other.GetQuality());
  SetWeight(other.GetWeight());
  SetItalic(other.IsItalic());
  SetUnderline(other.IsUnderline());
  SetStrikeOut(other.IsStrikeOut());
}

void CFontDescription::SetFaceName(const char* face) {
  Assign(mValue.faceName, std::string(face != nullptr ? face : ""));
}

// Both values are stored before the single notification, so a listener never sees the new size
// with the old unit.
void CFontDescription::SetSize(int size, int sizeUnit) {
  if (mValue.size == size && mValue.sizeUnit == sizeUnit)
    return;
  mValue.size = size;
  mValue.sizeUnit = sizeUnit;
  mChanged.Notify();
}

void CFontDescription::SetQuality(int quality) {
  Assign(mValue.quality, quality);
}
void CFontDescription::SetWeight(int weight) {
  Assign(mValue.weight, weight);
}
void CFontDescription::SetItalic(bool on) {
  Assign(mValue.italic, on);
}
void CFontDescription::SetUnderline(bool on) {
  Assign(mValue.underline, on);
}
void CFontDescription::SetStrikeOut(bool on) {
  Assign(mValue.strikeOut, on);
}

FontDescriptionValue CFontDescription::ValueOf(const IFontDescription& d) {
  FontDescriptionValue v;
  v.faceName = d.GetFaceName() != nullptr ? d.GetFaceName() : "";
  v.size = d.GetSize();
  v.quality = d.GetQuality();
  v.weight = d.GetWeight();
  v.italic = d.IsItalic();
  v.underline = d.IsUnderline();
  v.strikeOut = d.IsStrikeOut();
  v.sizeUnit = d.GetSizeUnit();
  return v;
}

} // namespace Wicker::Graphics
