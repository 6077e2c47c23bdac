/*
 * Implements the reference-counted component objects of a drag and the adapters that let sources
 * and targets see them as a clipboard. A data object answers from its store and, on a miss, has
 * the source write the format through a clipboard adapter back into that store. The enumerator
 * lists stored entries and then the source's names, and the formats iterator turns them into
 * strings. The drop target keeps the data object from enter to leave or drop and passes calls to
 * the target under the pointer. Ownership of handles, target-device records and counts moves
 * between these objects, so each hand-over matters.
 */
#include "Wicker/GUI/CWin32DragDropObjects.h"

#include "Wicker/GUI/CDragDropMouseEvent.h"
#include "Wicker/GUI/CWin32DragDropHelper.h"

#include <cstring>
#include <string>

namespace Wicker::GUI {

using namespace Win32;

namespace {

// The medium type and target device are left out: storing the same format in another medium
// replaces the entry instead of adding a second one.
bool SameEntry(const FORMATETC& a, const FORMATETC& b) {
  return a.cfFormat == b.cfFormat && a.dwAspect == b.dwAspect && a.lindex == b.lindex;
}

// A copy of a target-device record, by its own size (none for a record
// too small to hold its size).
DVTARGETDEVICE* CopyTargetDevice(const DVTARGETDEVICE* device) {
  if (device == nullptr || device->tdSize < sizeof(DVTARGETDEVICE))
    return nullptr;
  // The caller owns the copy and frees it with CoTaskMemFree.
  auto* copy = static_cast<DVTARGETDEVICE*>(CoTaskMemAlloc(device->tdSize));
  if (copy != nullptr)
    std::memcpy(copy, device, device->tdSize);
  return copy;
}

// Answers IUnknown and the one interface the object implements. On success the caller owns a new
// count; on a miss the result pointer is nulled.
template <class TObject, class TInterface>
HRESULT Query(TObject* self, const GUID& iid, const GUID& own, void** object) {
  if (object == nullptr)
    return E_POINTER;
  if (iid == IID_IUnknown || iid == own) {
    *object = static_cast<TInterface*>(self);
    self->AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

} // namespace

// Keeps one operation, in the order copy, move, link: move and link together give move, and no
// known bit gives kDragNone.
std::uint32_t ReduceDropEffect(DWORD effect) {
  for (std::uint32_t bit : {kDragCopy, kDragMove, kDragLink})
    if ((effect & bit) != 0)
      return bit;
  return kDragNone;
}

// ---- CGenericDataObjectContainer ----

CGenericDataObjectContainer::~CGenericDataObjectContainer() {
  for (CEntry& entry : mEntries) {
    // Each entry owns its target-device record as well as its medium.
    CoTaskMemFree(entry.format.ptd);
    ReleaseStgMedium(&entry.medium);
  }
}

// Handle media are duplicated, while streams and storages are shared with one more count. Either
// way the copy can be released without taking anything from the original.
void CGenericDataObjectContainer::CopyMedium(const STGMEDIUM& from, CLIPFORMAT format, STGMEDIUM& to) {
  to.handle = nullptr;
  to.pUnkForRelease = nullptr;
  switch (from.tymed) {
  case TYMED_HGLOBAL:
  case TYMED_FILE:
  case TYMED_GDI:
  case TYMED_MFPICT:
  case TYMED_ENHMF:
    to.handle = OleDuplicateData(from.handle, format, from.tymed);
    to.tymed = from.tymed;
    // The duplicate is the copy's own: a release object of the original
    // would free the original's handle and leave this one behind.
    return;
  case TYMED_ISTREAM:
  case TYMED_ISTORAGE:
    to.object = from.object;
    if (to.object != nullptr)
      to.object->AddRef();
    break;
  default:
    break;
  }
  to.tymed = from.tymed;
  to.pUnkForRelease = from.pUnkForRelease;
  // The release object is now named by two media, and each of them will release it.
  if (to.pUnkForRelease != nullptr)
    to.pUnkForRelease->AddRef();
}

// The first entry that matches format, aspect and index decides, since SetData keeps no two such
// entries. The handle is nulled before the search, so a failed lookup leaves no stale one in the
// caller's medium.
HRESULT CGenericDataObjectContainer::GetData(const FORMATETC* format, STGMEDIUM* medium) {
  if (format == nullptr)
    return E_INVALIDARG;
  if (medium == nullptr)
    return E_POINTER;
  medium->handle = nullptr;
  for (const CEntry& entry : mEntries) {
    if (!SameEntry(entry.format, *format))
      continue;
    // The request's tymed is a set of acceptable media, so one common bit is enough.
    if ((entry.medium.tymed & format->tymed) == 0)
      return DV_E_TYMED;
    CopyMedium(entry.medium, entry.format.cfFormat, *medium);
    return S_OK;
  }
  return DV_E_FORMATETC;
}

// Looser than GetData: aspect and index of the entries are not compared. On failure the answer
// comes from the last entry: another format in a common medium followed by an entry with no common
// medium gives DV_E_TYMED.
HRESULT CGenericDataObjectContainer::QueryGetData(const FORMATETC* format) {
  if (format == nullptr)
    return E_INVALIDARG;
  if ((format->dwAspect & DVASPECT_CONTENT) == 0)
    return DV_E_DVASPECT;
  if (mEntries.empty())
    return DV_E_TYMED;
  HRESULT answer = DV_E_TYMED;
  for (const CEntry& entry : mEntries) {
    if ((entry.medium.tymed & format->tymed) == 0) {
      answer = DV_E_TYMED;
      continue;
    }
    if (entry.format.cfFormat == format->cfFormat)
      return S_OK;
    answer = DV_E_CLIPFORMAT;
  }
  return answer;
}

// Replaces the matching entry or appends one. With release set the container takes over the medium
// and the caller must not free it; otherwise it stores a copy.
HRESULT CGenericDataObjectContainer::SetData(const FORMATETC* format, STGMEDIUM* medium, bool release) {
  if (format == nullptr || medium == nullptr)
    return E_INVALIDARG;
  CEntry* entry = nullptr;
  for (CEntry& each : mEntries)
    if (SameEntry(each.format, *format)) {
      entry = &each;
      break;
    }
  if (entry != nullptr) {
    // The new record may carry the very pointer the entry holds; freeing it then would leave the
    // stored record with a dead one.
    if (entry->format.ptd != format->ptd)
      CoTaskMemFree(entry->format.ptd);
    ReleaseStgMedium(&entry->medium);
  } else {
    entry = &mEntries.emplace_back();
  }
  // Copies the ptd pointer, not the record behind it. The destructor frees it with CoTaskMemFree,
  // so it has to come from the matching allocator.
  entry->format = *format;
  if (release) {
    entry->medium = *medium;
  } else {
    CopyMedium(*medium, format->cfFormat, entry->medium);
  }
  return S_OK;
}

// ---- Win32DragDataObject ----

HRESULT Win32DragDataObject::QueryInterface(const GUID& iid, void** object) {
  return Query<Win32DragDataObject, IDataObject>(this, iid, IID_IDataObject, object);
}

ULONG Win32DragDataObject::Release() {
  // Taken into a local because the member is gone once the object deletes itself.
  const ULONG count = --mCount;
  if (count == 0)
    delete this;
  return count;
}

// The first request for a format misses the store, has the source render it, and is then answered
// from the store; later requests are met there without the source.
HRESULT Win32DragDataObject::GetData(const FORMATETC* format, STGMEDIUM* medium) {
  if (format == nullptr || medium == nullptr)
    return DV_E_FORMATETC;
  if (mStore.GetData(format, medium) == S_OK)
    return S_OK;
  // Sources write global memory blocks, so no other medium can be rendered on demand.
  if ((format->tymed & TYMED_HGLOBAL) == 0)
    return DV_E_TYMED;
  const std::string name = ClipboardFormatName(format->cfFormat);
  if (mSource == nullptr || name.empty())
    return DV_E_CLIPFORMAT;
  bool rendered = false;
  {
    // The source writes through the clipboard into this object's store.
    Win32DataObjectClipboard clipboard(this);
    rendered = mSource->GetData(clipboard, name.c_str());
  }
  // Read back with the caller's own record. The adapter stores under the content aspect with index
  // -1, so a request with another aspect or index still fails after rendering.
  return rendered ? mStore.GetData(format, medium) : DV_E_CLIPFORMAT;
}

HRESULT Win32DragDataObject::GetDataHere(const FORMATETC* format, STGMEDIUM* medium) {
  (void)format, (void)medium;
  // Writing into a medium the caller supplies is refused for every format; data is had through
  // GetData.
  return STG_E_MEDIUMFULL;
}

HRESULT Win32DragDataObject::QueryGetData(const FORMATETC* format) {
  if (mStore.QueryGetData(format) == S_OK)
    return S_OK;
  if (format == nullptr)
    return DV_E_FORMATETC;
  if ((format->tymed & TYMED_HGLOBAL) == 0)
    return DV_E_TYMED;
  const std::string name = ClipboardFormatName(format->cfFormat);
  // Asks the source whether it has the format without having it rendered, so a query costs no
  // data.
  return mSource != nullptr && !name.empty() && mSource->HasFormat(name.c_str()) ? S_OK : DV_E_CLIPFORMAT;
}

HRESULT Win32DragDataObject::GetCanonicalFormatEtc(const FORMATETC* in, FORMATETC* out) {
  if (in != nullptr && out != nullptr) {
    *out = *in;
    // Tells the caller that the data does not depend on a target device.
    out->ptd = nullptr;
  }
  return DATA_S_SAMEFORMATETC;
}

HRESULT Win32DragDataObject::SetData(const FORMATETC* format, STGMEDIUM* medium, bool release) {
  return mStore.SetData(format, medium, release);
}

HRESULT Win32DragDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) {
  (void)direction; // the formats one can get are the ones one can set
  if (formats != nullptr)
    *formats = new Win32DragDataObjectEnumFormatEtc(*this);
  return S_OK;
}

// No change notifications: this method and the two after it refuse with the same code.
HRESULT Win32DragDataObject::DAdvise(const FORMATETC* format, DWORD flags, IUnknown* sink, DWORD* connection) {
  (void)format, (void)flags, (void)sink, (void)connection;
  return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT Win32DragDataObject::DUnadvise(DWORD connection) {
  (void)connection;
  return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT Win32DragDataObject::EnumDAdvise(IUnknown** advisers) {
  (void)advisers;
  return OLE_E_ADVISENOTSUPPORTED;
}

// ---- Win32DragDataObjectEnumFormatEtc ----

Win32DragDataObjectEnumFormatEtc::Win32DragDataObjectEnumFormatEtc(Win32DragDataObject& object)
    : mObject(object), mNames(object.GetSource() != nullptr ? object.GetSource()->GetFormats() : nullptr) {
  // Step reads the object's store, so the enumerator keeps the object alive for as long as it
  // lives itself.
  mObject.AddRef();
}

Win32DragDataObjectEnumFormatEtc::~Win32DragDataObjectEnumFormatEtc() {
  // The names iterator goes before the count, because the release may be the last one and delete
  // the object.
  mNames.reset();
  mObject.Release();
}

HRESULT Win32DragDataObjectEnumFormatEtc::QueryInterface(const GUID& iid, void** object) {
  return Query<Win32DragDataObjectEnumFormatEtc, IEnumFORMATETC>(this, iid, IID_IEnumFORMATETC, object);
}

ULONG Win32DragDataObjectEnumFormatEtc::Release() {
  const ULONG count = --mCount;
  if (count == 0)
    delete this;
  return count;
}

// Moves one place through the stored entries and then the source's names. With one entry and two
// names, the first step gives the entry, the second calls First, the third calls Next and the
// fourth finds the end. A null format moves without filling anything in.
bool Win32DragDataObjectEnumFormatEtc::Step(FORMATETC* format) {
  ++mIndex;
  CGenericDataObjectContainer& store = mObject.GetStore();
  if (static_cast<std::size_t>(mIndex) < store.GetCount()) {
    if (format != nullptr) {
      *format = store.GetFormat(static_cast<std::size_t>(mIndex));
      // The caller frees ptd, so it gets a copy and the store keeps its own.
      format->ptd = CopyTargetDevice(format->ptd);
    }
    return true;
  }
  if (!mNames)
    return false;
  // The first name is reached by First and the later ones by Next; calling Next at once would lose
  // a name.
  if (!mNamesStarted) {
    mNames->First();
    mNamesStarted = true;
  } else if (!mNames->IsEnd()) {
    mNames->Next();
  }
  if (mNames->IsEnd())
    return false;
  const char* name = mNames->GetValue();
  const CLIPFORMAT id = RegisterClipboardFormat(name);
  if (id == 0)
    return false; // a name the system cannot register is left out
  if (format != nullptr)
    *format = FORMATETC{id, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  return true;
}

HRESULT Win32DragDataObjectEnumFormatEtc::Next(ULONG count, FORMATETC* formats, ULONG* fetched) {
  if (fetched != nullptr)
    *fetched = 0;
  if (!mNames)
    return S_FALSE;
  if (formats == nullptr && count > 0)
    return E_POINTER;
  ULONG returned = 0;
  // Slots are filled by the number returned, so a step that fails leaves no gap. Three steps with
  // the second failing fill slots 0 and 1 and report 2.
  for (ULONG i = 0; i < count; ++i)
    if (Step(&formats[returned]))
      ++returned;
  if (fetched != nullptr)
    *fetched = returned;
  // S_OK means at least one format came back, not that count was reached; fetched tells how many.
  return returned > 0 ? S_OK : S_FALSE;
}

// Reports S_OK even when the steps run past the end.
HRESULT Win32DragDataObjectEnumFormatEtc::Skip(ULONG count) {
  for (ULONG i = 0; i < count; ++i)
    Step(nullptr);
  return S_OK;
}

HRESULT Win32DragDataObjectEnumFormatEtc::Reset() {
  // Step increments before it reads, so -1 makes the next one land on entry 0.
  mIndex = -1;
  mNamesStarted = false;
  return S_OK;
}

HRESULT Win32DragDataObjectEnumFormatEtc::Clone(IEnumFORMATETC** copy) {
  if (copy == nullptr)
    return S_OK;
  // mIndex + 1 is the number of steps taken so far: 0 for a fresh enumerator, 2 once mIndex is 1.
  auto* clone = new Win32DragDataObjectEnumFormatEtc(mObject);
  // Walked to this one's place with an iterator of its own.
  clone->Skip(static_cast<ULONG>(mIndex + 1));
  *copy = clone;
  return S_OK;
}

// ---- CWin32DropSource ----

CWin32DropSource::CWin32DropSource(CWin32DragDropHelper& helper, Win32DragDataObject* data)
    : mHelper(helper), mData(data) {
  // The drop source keeps its own count, given back in the destructor, so the data object lasts at
  // least as long as it does.
  if (mData != nullptr)
    mData->AddRef();
}

CWin32DropSource::~CWin32DropSource() {
  if (mData != nullptr)
    mData->Release();
}

HRESULT CWin32DropSource::QueryInterface(const GUID& iid, void** object) {
  return Query<CWin32DropSource, IDropSource>(this, iid, IID_IDropSource, object);
}

ULONG CWin32DropSource::Release() {
  const ULONG count = --mCount;
  if (count == 0)
    delete this;
  return count;
}

// Escape wins over the buttons. Otherwise the drag goes on while the left button is held and drops
// when it is up, whatever other buttons are down.
HRESULT CWin32DropSource::QueryContinueDrag(bool escapePressed, DWORD keyState) {
  if (escapePressed)
    return DRAGDROP_S_CANCEL;
  return (keyState & MK_LBUTTON) != 0 ? S_OK : DRAGDROP_S_DROP;
}

HRESULT CWin32DropSource::GiveFeedback(DWORD effect) {
  // DoDragDrop sets this source for the time of the loop. When the helper names none, the default
  // cursors are asked for.
  IDragDropSource* source = mHelper.GetPendingDragSource();
  if (source == nullptr)
    return DRAGDROP_S_USEDEFAULTCURSORS;
  return source->UpdateEffect(ReduceDropEffect(effect)) ? S_OK : DRAGDROP_S_USEDEFAULTCURSORS;
}

// ---- CWin32DropTarget ----

CWin32DropTarget::~CWin32DropTarget() {
  if (mData != nullptr)
    mData->Release();
}

HRESULT CWin32DropTarget::QueryInterface(const GUID& iid, void** object) {
  return Query<CWin32DropTarget, IDropTarget>(this, iid, IID_IDropTarget, object);
}

ULONG CWin32DropTarget::Release() {
  const ULONG count = --mCount;
  if (count == 0)
    delete this;
  return count;
}

void CWin32DropTarget::Hold(IDataObject* data) {
  // The new object gets its count before the old one loses it, so holding the same object again
  // cannot bring its count to zero.
  if (data != nullptr)
    data->AddRef();
  if (mData != nullptr)
    mData->Release();
  mData = data;
}

// With over set, the current target gets DragOver and a new one DragEnter. Without it, an
// unchanged target gets no call, which lets Drop make sure of an entered target without a stray
// DragOver. In both modes a changed target means DragLeave for the old one first.
std::uint32_t CWin32DropTarget::Switch(IDragDropTarget* target, System::IClipboard& clipboard, IMouseEvent& event,
                                       std::uint32_t allowed, bool over, bool& entered) {
  entered = false;
  if (target == mCurrent && target != nullptr && over)
    return target->DragOver(clipboard, event, allowed);
  if (target == mCurrent && !over)
    return kDragNone; // enter-only: the current one stays as it is
  if (mCurrent != nullptr && mCurrent != target)
    mCurrent->DragLeave();
  mCurrent = target;
  if (target == nullptr)
    return kDragNone;
  entered = true;
  return target->DragEnter(clipboard, event, allowed);
}

HRESULT CWin32DropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
  // Held because DragOver receives no data object and reads the one kept here.
  Hold(data);
  const Core::C2DPoint at = mHelper.ScreenToClient(point);
  IDragDropTarget* target = mHelper.FindDropTarget(at);
  Win32DataObjectClipboard clipboard(mData);
  CDragDropMouseEvent event(keyState, at);
  // A null effect pointer counts as nothing allowed.
  const std::uint32_t allowed = effect != nullptr ? (*effect & kDragAll) : kDragNone;
  // A new drag: whatever was current is left, the target under the point entered.
  if (mCurrent != nullptr && mCurrent != target)
    mCurrent->DragLeave();
  mCurrent = target;
  // Entered even when it is still current from before, since a new drag brings new data; Switch
  // would send DragOver or nothing in that case.
  const std::uint32_t answer = target != nullptr ? target->DragEnter(clipboard, event, allowed) : kDragNone;
  if (effect != nullptr)
    *effect = ReduceDropEffect(answer);
  return S_OK;
}

HRESULT CWin32DropTarget::DragOver(DWORD keyState, POINTL point, DWORD* effect) {
  const Core::C2DPoint at = mHelper.ScreenToClient(point);
  IDragDropTarget* target = mHelper.FindDropTarget(at);
  Win32DataObjectClipboard clipboard(mData);
  CDragDropMouseEvent event(keyState, at);
  const std::uint32_t allowed = effect != nullptr ? (*effect & kDragAll) : kDragNone;
  bool entered = false;
  const std::uint32_t answer = Switch(target, clipboard, event, allowed, true, entered);
  if (effect != nullptr)
    *effect = ReduceDropEffect(answer);
  return S_OK;
}

HRESULT CWin32DropTarget::DragLeave() {
  Hold(nullptr);
  if (mCurrent != nullptr)
    mCurrent->DragLeave();
  mCurrent = nullptr;
  return S_OK;
}

// If QueryDrop answers copy and move, the two reduce to copy, Drop is called with copy alone, and
// its own answer, reduced again, goes to effect. With no target under the point, effect becomes
// kDragNone.
HRESULT CWin32DropTarget::Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
  Hold(data);
  const Core::C2DPoint at = mHelper.ScreenToClient(point);
  IDragDropTarget* target = mHelper.FindDropTarget(at);
  {
    Win32DataObjectClipboard clipboard(mData);
    const std::uint32_t allowed = effect != nullptr ? (*effect & kDragAll) : kDragNone;
    // Asked first whether it takes the drop; a refusal forgets it.
    CDragDropMouseEvent event(keyState, at);
    bool entered = false;
    // Enters the target under the point if the last move was over another one or none.
    Switch(target, clipboard, event, allowed, false, entered);
    std::uint32_t answer = kDragNone;
    if (mCurrent != nullptr) {
      answer = mCurrent->QueryDrop(clipboard, event, allowed);
      if (answer == kDragNone)
        mCurrent = nullptr;
    }
    std::uint32_t operations = ReduceDropEffect(answer);
    // Then the drop itself, with what the question left; a target that
    // refused is entered again and drops with no operation (which, in the
    // target base, receives nothing).
    CDragDropMouseEvent dropEvent(keyState, at);
    // Changes nothing when the target accepted, as it is still current.
    Switch(target, clipboard, dropEvent, operations, false, entered);
    answer = kDragNone;
    if (mCurrent != nullptr) {
      answer = mCurrent->Drop(clipboard, dropEvent, operations & kDragAll);
      // A target that got Drop is forgotten without DragLeave; the drop ends its part.
      mCurrent = nullptr;
    }
    operations = ReduceDropEffect(answer);
    if (effect != nullptr)
      *effect = operations;
  }
  // Comes after the block so that the clipboard adapter has given back its own count first.
  Hold(nullptr);
  return S_OK;
}

// ---- Win32DataObjectClipboard ----

Win32DataObjectClipboard::Win32DataObjectClipboard(IDataObject* data) : mData(data) {
  if (mData != nullptr)
    mData->AddRef();
}

Win32DataObjectClipboard::~Win32DataObjectClipboard() {
  if (mData != nullptr)
    mData->Release();
}

FORMATETC Win32DataObjectClipboard::FormatOf(const char* format) {
  // Reading and writing use this same record, which is what makes a stored entry match a later
  // request in SameEntry. A name that cannot be registered gives cfFormat 0, and the callers check
  // for it.
  return FORMATETC{RegisterClipboardFormat(format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

// Copies the bytes into a new global block. Null or empty input is refused before anything is
// allocated.
bool Win32DataObjectClipboard::SetData(const void* data, std::int32_t size, const char* format) {
  if (mData == nullptr || data == nullptr || size <= 0 || format == nullptr)
    return false;
  FORMATETC record = FormatOf(format);
  if (record.cfFormat == 0)
    return false;
  HGLOBAL block = GlobalAlloc(static_cast<std::size_t>(size));
  if (block == nullptr)
    return false;
  std::memcpy(GlobalLock(block), data, static_cast<std::size_t>(size));
  GlobalUnlock(block);
  STGMEDIUM medium;
  medium.tymed = TYMED_HGLOBAL;
  medium.hGlobal = block;
  // Passing true hands the block over on success, so it is freed here on failure alone.
  if (mData->SetData(&record, &medium, true) != S_OK) {
    GlobalFree(block); // not taken
    return false;
  }
  return true;
}

bool Win32DataObjectClipboard::IsFormatAvailable(const char* format) {
  if (mData == nullptr || format == nullptr)
    return false;
  const FORMATETC record = FormatOf(format);
  return record.cfFormat != 0 && mData->QueryGetData(&record) == S_OK;
}

// The caller owns the returned buffer. Null means no data object, an unknown format or data in a
// medium other than global memory.
Core::IConstBuffer* Win32DataObjectClipboard::GetData(const char* format) {
  if (mData == nullptr || format == nullptr)
    return nullptr;
  const FORMATETC record = FormatOf(format);
  if (record.cfFormat == 0)
    return nullptr;
  STGMEDIUM medium;
  if (mData->GetData(&record, &medium) != S_OK)
    return nullptr;
  if (medium.tymed != TYMED_HGLOBAL || medium.hGlobal == nullptr) {
    // The medium was handed to us, so it is released even though it cannot be used.
    ReleaseStgMedium(&medium);
    return nullptr;
  }
  // The buffer takes over both the block and its release object, so the medium must not be
  // released here.
  return new CWin32OwnedGlobalDataBuffer(medium.hGlobal, medium.pUnkForRelease);
}

Containers::IConstValueIterator<const char*>* Win32DataObjectClipboard::CreateFormatsIterator() {
  return mData != nullptr ? new Win32DataObjectFormatsIter(mData) : nullptr;
}

// ---- CWin32OwnedGlobalDataBuffer ----

CWin32OwnedGlobalDataBuffer::~CWin32OwnedGlobalDataBuffer() {
  if (mLocked != nullptr)
    GlobalUnlock(mBlock);
  // A release object frees the block itself; calling GlobalFree as well would free it twice.
  if (mRelease != nullptr)
    mRelease->Release();
  else
    GlobalFree(mBlock);
}

const void* CWin32OwnedGlobalDataBuffer::GetData() const {
  // Locked on first use and kept until the destructor, so repeated calls return the same pointer
  // and one unlock is enough.
  if (mLocked == nullptr)
    mLocked = GlobalLock(mBlock);
  return mLocked;
}

// ---- Win32DataObjectFormatsIter ----

Win32DataObjectFormatsIter::Win32DataObjectFormatsIter(IDataObject* data) : mData(data) {
  if (mData != nullptr)
    mData->AddRef();
}

Win32DataObjectFormatsIter::~Win32DataObjectFormatsIter() {
  // Lets go of the enumerator before the data object it came from.
  SetEnd();
  if (mData != nullptr)
    mData->Release();
}

void Win32DataObjectFormatsIter::SetEnd() {
  if (mEnum != nullptr)
    mEnum->Release();
  // With the pointer null, a later First obtains a fresh enumerator.
  mEnum = nullptr;
  mName.clear();
}

// The enumerator is made on first need. Success is judged by the pointer, so a data object that
// sets none counts as having no formats.
bool Win32DataObjectFormatsIter::Obtain() {
  if (mEnum == nullptr && mData != nullptr)
    mData->EnumFormatEtc(DATADIR_GET, &mEnum);
  return mEnum != nullptr;
}

void Win32DataObjectFormatsIter::First() {
  if (!Obtain())
    return;
  // The enumerator may be partway through from an earlier walk. Next then loads the first name.
  mEnum->Reset();
  Next();
}

void Win32DataObjectFormatsIter::Next() {
  if (!Obtain())
    return;
  FORMATETC format;
  ULONG fetched = 0;
  // Formats are fetched one at a time; anything but exactly one ends the walk.
  if (mEnum->Next(1, &format, &fetched) != S_OK || fetched != 1) {
    SetEnd();
    return;
  }
  CoTaskMemFree(format.ptd); // the enumerator's copy is ours
  mName = ClipboardFormatName(format.cfFormat);
}

} // namespace Wicker::GUI
