#pragma once

// The component-object shapes the drag-and-drop objects answer in: result
// codes, interface ids, format and medium records, global memory blocks and
// the interfaces of a data object, a format enumerator, a drop source and a
// drop target. The values are the system's own, so the objects answer as
// the system's would; everything lives in this process (no server, no
// apartment), and reference counts are plain integers (one thread).

#include <cstddef>
#include <cstdint>
#include <string>

namespace Wicker::GUI::Win32 {

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;
using DWORD = std::uint32_t;
using CLIPFORMAT = std::uint16_t;

constexpr HRESULT MakeResult(std::uint32_t bits) {
  return static_cast<HRESULT>(bits);
}

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOINTERFACE = MakeResult(0x80004002u);
inline constexpr HRESULT E_POINTER = MakeResult(0x80004003u);
inline constexpr HRESULT E_INVALIDARG = MakeResult(0x80070057u);
inline constexpr HRESULT E_OUTOFMEMORY = MakeResult(0x8007000Eu);
inline constexpr HRESULT DV_E_FORMATETC = MakeResult(0x80040064u);
inline constexpr HRESULT DV_E_TYMED = MakeResult(0x80040069u);
inline constexpr HRESULT DV_E_CLIPFORMAT = MakeResult(0x8004006Au);
inline constexpr HRESULT DV_E_DVASPECT = MakeResult(0x8004006Bu);
inline constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = MakeResult(0x80040003u);
inline constexpr HRESULT DATA_S_SAMEFORMATETC = MakeResult(0x00040130u);
inline constexpr HRESULT STG_E_MEDIUMFULL = MakeResult(0x80030070u);
inline constexpr HRESULT DRAGDROP_S_DROP = MakeResult(0x00040100u);
inline constexpr HRESULT DRAGDROP_S_CANCEL = MakeResult(0x00040101u);
inline constexpr HRESULT DRAGDROP_S_USEDEFAULTCURSORS = MakeResult(0x00040102u);

/// Medium types (bits of a request).
inline constexpr DWORD TYMED_NULL = 0;
inline constexpr DWORD TYMED_HGLOBAL = 1;
inline constexpr DWORD TYMED_FILE = 2;
inline constexpr DWORD TYMED_ISTREAM = 4;
inline constexpr DWORD TYMED_ISTORAGE = 8;
inline constexpr DWORD TYMED_GDI = 16;
inline constexpr DWORD TYMED_MFPICT = 32;
inline constexpr DWORD TYMED_ENHMF = 64;

inline constexpr DWORD DVASPECT_CONTENT = 1;
inline constexpr DWORD DATADIR_GET = 1;

/// Key-state bits of a drag.
inline constexpr DWORD MK_LBUTTON = 0x01;
inline constexpr DWORD MK_RBUTTON = 0x02;

/// The predefined formats the toolkit names.
inline constexpr CLIPFORMAT CF_TEXT = 1;
inline constexpr CLIPFORMAT CF_HDROP = 15;

struct GUID {
  std::uint32_t data1;
  std::uint16_t data2;
  std::uint16_t data3;
  std::uint8_t data4[8];
};
bool operator==(const GUID& a, const GUID& b);

inline constexpr GUID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr GUID IID_IEnumFORMATETC = {0x00000103, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr GUID IID_IDataObject = {0x0000010E, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr GUID IID_IDropSource = {0x00000121, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr GUID IID_IDropTarget = {0x00000122, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

class IUnknown {
public:
  virtual HRESULT QueryInterface(const GUID& iid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

protected:
  virtual ~IUnknown() = default;
};

/// A target device record: its size in bytes first, the rest opaque. Made
/// with CoTaskMemAlloc, copied by its size.
struct DVTARGETDEVICE {
  DWORD tdSize;
};

struct FORMATETC {
  CLIPFORMAT cfFormat = 0;
  DVTARGETDEVICE* ptd = nullptr;
  DWORD dwAspect = DVASPECT_CONTENT;
  std::int32_t lindex = -1;
  DWORD tymed = TYMED_HGLOBAL;
};

/// A block of global memory (an HGLOBAL): bytes, and a lock count.
struct CGlobalBlock;
using HGLOBAL = CGlobalBlock*;

/// A medium: for TYMED_HGLOBAL the block, for TYMED_ISTREAM and
/// TYMED_ISTORAGE an object; other types carry a handle this system never
/// makes (kept as an opaque pointer, never duplicated).
struct STGMEDIUM {
  DWORD tymed = TYMED_NULL;
  union {
    HGLOBAL hGlobal;
    IUnknown* object;
    void* handle;
  };
  IUnknown* pUnkForRelease = nullptr;
  STGMEDIUM() : hGlobal(nullptr) {}
};

struct POINTL {
  std::int32_t x;
  std::int32_t y;
};

void* CoTaskMemAlloc(std::size_t size);
void CoTaskMemFree(void* block);

/// GMEM_MOVEABLE blocks; null when out of memory.
HGLOBAL GlobalAlloc(std::size_t size);
void* GlobalLock(HGLOBAL block);
bool GlobalUnlock(HGLOBAL block);
std::size_t GlobalSize(HGLOBAL block);
/// Null on success, as the system's; the block must be unlocked.
HGLOBAL GlobalFree(HGLOBAL block);
/// How many global blocks are alive (tests: nothing leaks).
std::size_t GlobalBlockCount();

/// A copy of a medium's handle for a format (HGLOBAL: a new block with the
/// same bytes); null for types whose handles this system never makes.
void* OleDuplicateData(const void* source, CLIPFORMAT format, DWORD tymed);
/// Frees a medium's handle (or releases its release object instead) and
/// clears it.
void ReleaseStgMedium(STGMEDIUM* medium);

/// Format names to ids and back: "Wicker::Win32::CF_TEXT" is CF_TEXT,
/// "Wicker::Win32::CF_HDROP" CF_HDROP, any other name is registered (ids
/// from 0xC000, the same for the same name; 0 for an empty or overlong
/// name, as a registration that fails).
CLIPFORMAT RegisterClipboardFormat(const char* name);
/// The framework name of an id; empty for an id that names none.
std::string ClipboardFormatName(CLIPFORMAT format);

class IEnumFORMATETC : public IUnknown {
public:
  virtual HRESULT Next(ULONG count, FORMATETC* formats, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumFORMATETC** copy) = 0;
};

class IDataObject : public IUnknown {
public:
  virtual HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium) = 0;
  virtual HRESULT GetDataHere(const FORMATETC* format, STGMEDIUM* medium) = 0;
  virtual HRESULT QueryGetData(const FORMATETC* format) = 0;
  virtual HRESULT GetCanonicalFormatEtc(const FORMATETC* in, FORMATETC* out) = 0;
  virtual HRESULT SetData(const FORMATETC* format, STGMEDIUM* medium, bool release) = 0;
  virtual HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) = 0;
  /// The advise sink and its enumerator are opaque here: nobody advises.
  virtual HRESULT DAdvise(const FORMATETC* format, DWORD flags, IUnknown* sink, DWORD* connection) = 0;
  virtual HRESULT DUnadvise(DWORD connection) = 0;
  virtual HRESULT EnumDAdvise(IUnknown** advisers) = 0;
};

class IDropSource : public IUnknown {
public:
  virtual HRESULT QueryContinueDrag(bool escapePressed, DWORD keyState) = 0;
  virtual HRESULT GiveFeedback(DWORD effect) = 0;
};

class IDropTarget : public IUnknown {
public:
  virtual HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) = 0;
  virtual HRESULT DragOver(DWORD keyState, POINTL point, DWORD* effect) = 0;
  virtual HRESULT DragLeave() = 0;
  virtual HRESULT Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) = 0;
};

/// The counting every object here shares: AddRef and Release return the new
/// count, the last Release deletes.
class CComCount {
public:
  ULONG Count() const { return mCount; }

protected:
  ULONG mCount = 1;
};

} // namespace Wicker::GUI::Win32
