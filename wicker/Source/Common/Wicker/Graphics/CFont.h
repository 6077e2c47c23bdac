#pragma once
#include "Wicker/Core/TCommand.h"
#include "Wicker/Graphics/CFontDescription.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace Wicker::Graphics {

/// A font owning its native font, re-made after its description changes.
class CFont : public virtual IFont {
public:
  CFont();
  CFont(const CFont& other);
  explicit CFont(const IFontDescription& description);
  /// Adopts font and reads its description; not dirty.
  explicit CFont(HFONT font);
  CFont& operator=(const CFont&) = delete;
  ~CFont() override;

  virtual void CopyFrom(const CFont& other) { mDescription.CopyFrom(other.mDescription); }
  virtual void CopyFrom(const IFont& other) { mDescription.CopyFrom(*other.GetDescription()); }
  /// Adopts font (null resets the description to the defaults).
  virtual void SetHandle(HFONT font);
  /// The native font, made if needed, handed to the caller.
  virtual HFONT Detach();

  IFontDescription* GetDescription() override { return &mDescription; }
  const IFontDescription* GetDescription() const override { return &mDescription; }
  double GetCharacterHeight(HDC reference) override;
  IFont* Clone() const override { return new CFont(*this); }
  HFONT GetHandle() override;
  HFONT GetHandle() const override { return const_cast<CFont*>(this)->GetHandle(); }

private:
  void MarkDirty() { mDirty = true; }

  HFONT mHandle = nullptr;
  bool mDirty = true;
  Core::TCommand<CFont> mOnChanged{this, &CFont::MarkDirty};
  CFontDescription mDescription;
};

class CFontManager;

/// A font borrowing its native font from a font manager, which keeps one per
/// distinct description.
class CSharedFont : public virtual IFont {
public:
  explicit CSharedFont(CFontManager& manager);
  CSharedFont(CFontManager& manager, const IFontDescription& description);
  CSharedFont(const CSharedFont& other);
  CSharedFont& operator=(const CSharedFont&) = delete;
  ~CSharedFont() override;

  virtual void CopyFrom(const IFont& other) { mDescription.CopyFrom(*other.GetDescription()); }
  virtual void CopyFrom(const IFontDescription& other) { mDescription.CopyFrom(other); }

  IFontDescription* GetDescription() override { return &mDescription; }
  const IFontDescription* GetDescription() const override { return &mDescription; }
  double GetCharacterHeight(HDC reference) override;
  IFont* Clone() const override { return new CSharedFont(*this); }
  HFONT GetHandle() override;
  HFONT GetHandle() const override { return const_cast<CSharedFont*>(this)->GetHandle(); }

private:
  void MarkDirty() { mDirty = true; }
  void GiveBack();

  CFontDescription mDescription;
  CFontManager& mManager;
  HFONT mHandle = nullptr;
  FontDescriptionValue mAcquiredWith; // the key the handle was obtained under
  bool mDirty = true;
  Core::TCommand<CSharedFont> mOnChanged{this, &CSharedFont::MarkDirty};
};

/// One native font per distinct description, counted. Any thread; both
/// operations are serialised.
class CFontManager {
public:
  CFontManager() = default;
  CFontManager(const CFontManager&) = delete;
  CFontManager& operator=(const CFontManager&) = delete;
  virtual ~CFontManager();

  /// The process-wide manager, made on first use.
  static CFontManager& GetInstance();

  /// The shared native font of an equal description (its count raised), or a
  /// new one with count 1.
  virtual HFONT AcquireFont(const IFontDescription& description);
  /// One count less; at 0 the entry goes and the native font is deleted.
  virtual void ReleaseFont(const IFontDescription& description);

  /// The count of an equal description's entry, 0 without one.
  int GetShareCount(const IFontDescription& description) const;
  std::size_t GetEntryCount() const;

private:
  struct Record {
    HFONT font = nullptr;
    int count = 0;
  };
  mutable std::mutex mSection;
  std::unordered_map<FontDescriptionValue, Record, FontDescriptionHash> mFonts;
};

/// The process-wide default font (the platform's default GUI font), shared
/// on the process-wide manager.
IFont& GetDefaultFont();
const IFontDescription& GetDefaultFontDescription();

} // namespace Wicker::Graphics
