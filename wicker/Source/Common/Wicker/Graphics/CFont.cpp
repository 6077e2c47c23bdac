/*
 * Turns font descriptions into native fonts on demand: a change to a description only marks the
 * font dirty, and the next GetHandle makes or fetches the native font. One kind of font owns its
 * handle; the other borrows from a manager that counts users per distinct description. The default
 * font is built once from the platform's GUI font and borrowed in the same way. A mutex guards the
 * manager's map, but not the state of the single fonts.
 */
#include "Wicker/Graphics/CFont.h"

#include "Wicker/Graphics/CairoBridge.h"
#include "Wicker/Graphics/FontHandles.h"

#include "platform/gui/Fonts.h"

namespace Wicker::Graphics {

// --- CFont --------------------------------------------------------------------------

CFont::CFont() {
  mDescription.GetChangedEvent().AddListener(&mOnChanged);
}

// The handle is not copied: the copy starts dirty and makes a native font of its own on first use.
CFont::CFont(const CFont& other) : mDescription(other.mDescription) {
  mDescription.GetChangedEvent().AddListener(&mOnChanged);
}

CFont::CFont(const IFontDescription& description) : mDescription(description) {
  mDescription.GetChangedEvent().AddListener(&mOnChanged);
}

CFont::CFont(HFONT font) : CFont() {
  SetHandle(font);
}

CFont::~CFont() {
  mDescription.GetChangedEvent().RemoveListener(&mOnChanged);
  DeleteFontHandle(mHandle);
}

void CFont::SetHandle(HFONT font) {
  DeleteFontHandle(mHandle);
  mHandle = font;
  if (font != nullptr)
    ReadFontHandle(font, mDescription);
  else
    mDescription.CopyFrom(CFontDescription());
  // Filling in the description can fire its change event, which marks the font dirty. The flag
  // must be cleared after that, or the next GetHandle would replace the adopted font with a newly
  // made one.
  mDirty = false;
}

HFONT CFont::Detach() {
  HFONT font = GetHandle();
  // Stops the destructor from deleting what the caller now owns. With the flag cleared as well,
  // GetHandle answers null until the description changes or a new handle is set.
  mHandle = nullptr;
  mDirty = false;
  return font;
}

HFONT CFont::GetHandle() {
  if (mDirty) {
    DeleteFontHandle(mHandle);
    mHandle = CreateFontHandle(mDescription);
    mDirty = false;
  }
  return mHandle;
}

double CFont::GetCharacterHeight(HDC reference) {
  return GetFontEmHeight(GetHandle(), reference);
}

// --- CSharedFont ------------------------------------------------------------------------

CSharedFont::CSharedFont(CFontManager& manager) : mManager(manager) {
  mDescription.GetChangedEvent().AddListener(&mOnChanged);
}

CSharedFont::CSharedFont(CFontManager& manager, const IFontDescription& description)
    : mDescription(description), mManager(manager) {
  mDescription.GetChangedEvent().AddListener(&mOnChanged);
}

CSharedFont::CSharedFont(const CSharedFont& other) : mDescription(other.mDescription), mManager(other.mManager) {
  mDescription.GetChangedEvent().AddListener(&mOnChanged);
}

CSharedFont::~CSharedFont() {
  mDescription.GetChangedEvent().RemoveListener(&mOnChanged);
  GiveBack();
}

void CSharedFont::GiveBack() {
  if (mHandle == nullptr)
    return;
  // Under the description the font was obtained with, not the current one.
  CFontDescription acquired;
  acquired.SetFaceName(mAcquiredWith.faceName.c_str());
  acquired.SetSize(mAcquiredWith.size, mAcquiredWith.sizeUnit);
  acquired.SetQuality(mAcquiredWith.quality);
  acquired.SetWeight(mAcquiredWith.weight);
  acquired.SetItalic(mAcquiredWith.italic);
  acquired.SetUnderline(mAcquiredWith.underline);
  acquired.SetStrikeOut(mAcquiredWith.strikeOut);
  mManager.ReleaseFont(acquired);
  mHandle = nullptr;
}

HFONT CSharedFont::GetHandle() {
  if (!mDirty)
    return mHandle;
  // The old font must go back before mAcquiredWith is overwritten, because GiveBack finds it by
  // that key. After a weight change from 400 to 700, the entry for 400 loses one count and the one
  // for 700 gains one.
  GiveBack();
  mHandle = mManager.AcquireFont(mDescription);
  mAcquiredWith = mDescription.GetValue();
  mDirty = false;
  return mHandle;
}

double CSharedFont::GetCharacterHeight(HDC reference) {
  return GetFontEmHeight(GetHandle(), reference);
}

// --- CFontManager ----------------------------------------------------------------------------

CFontManager::~CFontManager() {
  for (auto& entry : mFonts)
    DeleteFontHandle(entry.second.font);
}

CFontManager& CFontManager::GetInstance() {
  static CFontManager instance;
  return instance;
}

HFONT CFontManager::AcquireFont(const IFontDescription& description) {
  FontDescriptionValue key = CFontDescription::ValueOf(description);
  std::lock_guard<std::mutex> lock(mSection);
  auto found = mFonts.find(key);
  if (found != mFonts.end()) {
    ++found->second.count;
    return found->second.font;
  }
  // Made while the lock is held, so two threads asking for the same new description cannot both
  // make a font. Detach keeps the temporary from deleting it at the end of the scope.
  CFont temporary(description);
  HFONT font = temporary.Detach();
  mFonts.emplace(std::move(key), Record{font, 1});
  return font;
}

void CFontManager::ReleaseFont(const IFontDescription& description) {
  const FontDescriptionValue key = CFontDescription::ValueOf(description);
  std::lock_guard<std::mutex> lock(mSection);
  auto found = mFonts.find(key);
  if (found == mFonts.end())
    return;
  if (--found->second.count == 0) {
    DeleteFontHandle(found->second.font);
    mFonts.erase(found);
  }
}

int CFontManager::GetShareCount(const IFontDescription& description) const {
  const FontDescriptionValue key = CFontDescription::ValueOf(description);
  std::lock_guard<std::mutex> lock(mSection);
  auto found = mFonts.find(key);
  return found != mFonts.end() ? found->second.count : 0;
}

std::size_t CFontManager::GetEntryCount() const {
  std::lock_guard<std::mutex> lock(mSection);
  return mFonts.size();
}

namespace {

CSharedFont& DefaultFont() {
  static CSharedFont* font = [] {
    // Read from the platform's default GUI font, made once so that it exists.
    CFont native(
        new platform::gui::Font(platform::gui::Fonts::instance().resolve(platform::gui::Fonts::defaultGuiFont())));
    // Only the description is taken from the native font, which is deleted when the lambda
    // returns. The shared font itself is never deleted, so it keeps its count on the manager.
    auto* shared = new CSharedFont(CFontManager::GetInstance(), *native.GetDescription());
    shared->GetHandle();
    return shared;
  }();
  return *font;
}

} // namespace

IFont& GetDefaultFont() {
  return DefaultFont();
}

const IFontDescription& GetDefaultFontDescription() {
  return *DefaultFont().GetDescription();
}

} // namespace Wicker::Graphics
