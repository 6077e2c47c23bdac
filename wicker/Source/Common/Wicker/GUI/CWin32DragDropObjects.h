#pragma once

// The component objects of a system drag: the data object with its store of
// media and its format enumerator, the drop source and the drop target, and
// the adapters that read a data object as a framework clipboard. They answer
// every call as the system's objects do (Win32Com.h); a drag in this system
// carries its data through a DragSession, which reads the source's formats
// through the data object (CWin32DragDropHelper). GUI thread only.

#include "Wicker/Containers/IConstValueIterator.h"
#include "Wicker/Core/IConstBuffer.h"
#include "Wicker/GUI/IDragDrop.h"
#include "Wicker/GUI/Win32Com.h"
#include "Wicker/System/IClipboard.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Wicker::GUI {

class CWin32DragDropHelper;

/// The media set on a data object: one format and one medium an entry,
/// matched by clipboard format, aspect and index. Owns every medium and
/// target-device record it holds.
class CGenericDataObjectContainer {
public:
  CGenericDataObjectContainer() = default;
  ~CGenericDataObjectContainer();
  CGenericDataObjectContainer(const CGenericDataObjectContainer&) = delete;
  CGenericDataObjectContainer& operator=(const CGenericDataObjectContainer&) = delete;

  /// A copy of the matching entry's medium into medium (the caller releases it).
  Win32::HRESULT GetData(const Win32::FORMATETC* format, Win32::STGMEDIUM* medium);
  Win32::HRESULT QueryGetData(const Win32::FORMATETC* format);
  /// Stores the format as given (the store takes its target-device record)
  /// and, with release, the medium itself, else a copy of it.
  Win32::HRESULT SetData(const Win32::FORMATETC* format, Win32::STGMEDIUM* medium, bool release);

  std::size_t GetCount() const { return mEntries.size(); }
  const Win32::FORMATETC& GetFormat(std::size_t index) const { return mEntries[index].format; }

  /// Copies a medium: global blocks are duplicated (the copy owns its block,
  /// so it carries no release object), streams and storages shared with one
  /// more reference and the release object; other types copy no handle.
  static void CopyMedium(const Win32::STGMEDIUM& from, Win32::CLIPFORMAT format, Win32::STGMEDIUM& to);

private:
  struct CEntry {
    Win32::FORMATETC format;
    Win32::STGMEDIUM medium;
  };
  std::vector<CEntry> mEntries;
};

/// The data object of a drag: media set on it first, then the drag source,
/// which renders a format on the first request into the store (lazily: it
/// is asked once a format).
class Win32DragDataObject : public Win32::IDataObject, public Win32::CComCount {
public:
  /// Count 1; the source is not owned (it outlives the drag).
  explicit Win32DragDataObject(IDragDropSource* source) : mSource(source) {}

  Win32::HRESULT QueryInterface(const Win32::GUID& iid, void** object) override;
  Win32::ULONG AddRef() override { return ++mCount; }
  Win32::ULONG Release() override;

  Win32::HRESULT GetData(const Win32::FORMATETC* format, Win32::STGMEDIUM* medium) override;
  /// STG_E_MEDIUMFULL: nothing is rendered into a caller's medium.
  Win32::HRESULT GetDataHere(const Win32::FORMATETC* format, Win32::STGMEDIUM* medium) override;
  Win32::HRESULT QueryGetData(const Win32::FORMATETC* format) override;
  /// DATA_S_SAMEFORMATETC; with both given, out is in without a target device.
  Win32::HRESULT GetCanonicalFormatEtc(const Win32::FORMATETC* in, Win32::FORMATETC* out) override;
  Win32::HRESULT SetData(const Win32::FORMATETC* format, Win32::STGMEDIUM* medium, bool release) override;
  /// Any direction: a new enumerator (none for a null out pointer); S_OK.
  Win32::HRESULT EnumFormatEtc(Win32::DWORD direction, Win32::IEnumFORMATETC** formats) override;
  Win32::HRESULT DAdvise(const Win32::FORMATETC* format, Win32::DWORD flags, Win32::IUnknown* sink,
                         Win32::DWORD* connection) override;
  Win32::HRESULT DUnadvise(Win32::DWORD connection) override;
  Win32::HRESULT EnumDAdvise(Win32::IUnknown** advisers) override;

  IDragDropSource* GetSource() const { return mSource; }
  CGenericDataObjectContainer& GetStore() { return mStore; }

private:
  ~Win32DragDataObject() override = default;

  IDragDropSource* mSource;
  CGenericDataObjectContainer mStore;
};

/// The formats of a drag data object: the stored ones, then the source's
/// names (those without an id skipped). Keeps its data object referenced,
/// so the store it walks stays alive.
class Win32DragDataObjectEnumFormatEtc : public Win32::IEnumFORMATETC, public Win32::CComCount {
public:
  explicit Win32DragDataObjectEnumFormatEtc(Win32DragDataObject& object);

  Win32::HRESULT QueryInterface(const Win32::GUID& iid, void** object) override;
  Win32::ULONG AddRef() override { return ++mCount; }
  Win32::ULONG Release() override;

  /// S_OK when at least one format came out, else S_FALSE (always S_FALSE
  /// when the source gave no format iterator); fetched gets the number.
  Win32::HRESULT Next(Win32::ULONG count, Win32::FORMATETC* formats, Win32::ULONG* fetched) override;
  Win32::HRESULT Skip(Win32::ULONG count) override;
  Win32::HRESULT Reset() override;
  /// A new enumerator at the same place (both give the same next format).
  Win32::HRESULT Clone(Win32::IEnumFORMATETC** copy) override;

private:
  ~Win32DragDataObjectEnumFormatEtc() override;
  /// Moves to the next place; true with format filled when it names one.
  bool Step(Win32::FORMATETC* format);

  Win32DragDataObject& mObject;
  std::unique_ptr<Containers::IConstValueIterator<const char*>> mNames;
  long mIndex = -1;
  bool mNamesStarted = false;
};

/// The source's side of the drag loop: when to go on, drop or cancel, and
/// which cursor shows.
class CWin32DropSource : public Win32::IDropSource, public Win32::CComCount {
public:
  /// The data object is referenced for the drag.
  CWin32DropSource(CWin32DragDropHelper& helper, Win32DragDataObject* data);

  Win32::HRESULT QueryInterface(const Win32::GUID& iid, void** object) override;
  Win32::ULONG AddRef() override { return ++mCount; }
  Win32::ULONG Release() override;

  /// DRAGDROP_S_CANCEL on Escape, S_OK while the left button is held,
  /// DRAGDROP_S_DROP once it is released.
  Win32::HRESULT QueryContinueDrag(bool escapePressed, Win32::DWORD keyState) override;
  /// The helper's dragged source told the operation (copy, move, link or
  /// none): S_OK when it set the cursor itself, else
  /// DRAGDROP_S_USEDEFAULTCURSORS (also without a dragged source).
  Win32::HRESULT GiveFeedback(Win32::DWORD effect) override;

private:
  ~CWin32DropSource() override;

  CWin32DragDropHelper& mHelper;
  Win32DragDataObject* mData;
};

/// The window's side of a drop of a data object: it finds the framework
/// target under the point, reads the data through a clipboard over the data
/// object and answers the reduced operation. Every call answers S_OK.
class CWin32DropTarget : public Win32::IDropTarget, public Win32::CComCount {
public:
  explicit CWin32DropTarget(CWin32DragDropHelper& helper) : mHelper(helper) {}

  Win32::HRESULT QueryInterface(const Win32::GUID& iid, void** object) override;
  Win32::ULONG AddRef() override { return ++mCount; }
  Win32::ULONG Release() override;

  /// Points are screen points; effect is the allowed set in, the answer out.
  Win32::HRESULT DragEnter(Win32::IDataObject* data, Win32::DWORD keyState, Win32::POINTL point,
                           Win32::DWORD* effect) override;
  Win32::HRESULT DragOver(Win32::DWORD keyState, Win32::POINTL point, Win32::DWORD* effect) override;
  Win32::HRESULT DragLeave() override;
  Win32::HRESULT Drop(Win32::IDataObject* data, Win32::DWORD keyState, Win32::POINTL point,
                      Win32::DWORD* effect) override;

  IDragDropTarget* GetCurrentTarget() const { return mCurrent; }

private:
  ~CWin32DropTarget() override;
  void Hold(Win32::IDataObject* data);
  /// Leaves the old target for a different one and enters it; the same one
  /// is asked DragOver when over is set, else nothing.
  std::uint32_t Switch(IDragDropTarget* target, System::IClipboard& clipboard, IMouseEvent& event,
                       std::uint32_t allowed, bool over, bool& entered);

  CWin32DragDropHelper& mHelper;
  Win32::IDataObject* mData = nullptr;
  IDragDropTarget* mCurrent = nullptr;
};

/// One operation of an effect word: copy, else move, else link, else none.
std::uint32_t ReduceDropEffect(Win32::DWORD effect);

/// Any data object read as a framework clipboard (format names through
/// RegisterClipboardFormat; every format in global memory). Writing puts a
/// medium on the data object; it cannot be emptied.
class Win32DataObjectClipboard : public virtual System::IClipboard {
public:
  /// The data object is referenced (none: every call fails).
  explicit Win32DataObjectClipboard(Win32::IDataObject* data);
  ~Win32DataObjectClipboard() override;
  Win32DataObjectClipboard(const Win32DataObjectClipboard&) = delete;
  Win32DataObjectClipboard& operator=(const Win32DataObjectClipboard&) = delete;

  bool Empty() override { return false; }
  bool SetData(const void* data, std::int32_t size, const char* format) override;
  bool IsFormatAvailable(const char* format) override;
  /// -1: a dragged object has no sequence.
  std::uint32_t GetSequenceNumber() override { return 0xFFFFFFFFu; }
  Core::IConstBuffer* GetData(const char* format) override;
  Containers::IConstValueIterator<const char*>* CreateFormatsIterator() override;

  /// The format record the toolkit asks for a name (id 0: the name has none).
  static Win32::FORMATETC FormatOf(const char* format);

private:
  Win32::IDataObject* mData;
};

/// One format's bytes in a global block the buffer owns (or whose release
/// object it releases).
class CWin32OwnedGlobalDataBuffer : public Core::IConstBuffer {
public:
  CWin32OwnedGlobalDataBuffer(Win32::HGLOBAL block, Win32::IUnknown* release) : mBlock(block), mRelease(release) {}
  ~CWin32OwnedGlobalDataBuffer() override;
  CWin32OwnedGlobalDataBuffer(const CWin32OwnedGlobalDataBuffer&) = delete;
  CWin32OwnedGlobalDataBuffer& operator=(const CWin32OwnedGlobalDataBuffer&) = delete;

  /// Locks the block on the first call.
  const void* GetData() const override;
  std::uint64_t GetSize() const override { return Win32::GlobalSize(mBlock); }

private:
  Win32::HGLOBAL mBlock;
  Win32::IUnknown* mRelease;
  mutable const void* mLocked = nullptr;
};

/// The format names of a data object, through its enumerator.
class Win32DataObjectFormatsIter : public Containers::IConstValueIterator<const char*> {
public:
  /// The data object is referenced.
  explicit Win32DataObjectFormatsIter(Win32::IDataObject* data);
  ~Win32DataObjectFormatsIter() override;
  Win32DataObjectFormatsIter(const Win32DataObjectFormatsIter&) = delete;
  Win32DataObjectFormatsIter& operator=(const Win32DataObjectFormatsIter&) = delete;

  /// True while no enumerator is held (before First, after the end).
  bool IsEnd() const override { return mEnum == nullptr; }
  void SetEnd() override;
  void First() override;
  void Next() override;
  const char* GetValue() const override { return mName.c_str(); }

private:
  bool Obtain();

  Win32::IDataObject* mData;
  Win32::IEnumFORMATETC* mEnum = nullptr;
  std::string mName;
};

} // namespace Wicker::GUI
