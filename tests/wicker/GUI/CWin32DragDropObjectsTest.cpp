// The component objects of a drag answered call by call: query tables, the
// store of media, the data object's lazy rendering and its codes, the format
// enumerator, the drop source's and drop target's answers, and the
// clipboard over a data object; then a drag through the helper telling its
// source the operation as the pointer moves.
#include "WidgetTestScene.h"

#include "Wicker/GUI/CDragDropBases.h"
#include "Wicker/GUI/CWin32DragDropHelper.h"
#include "Wicker/GUI/CWin32DragDropObjects.h"

#include <gtest/gtest.h>

#include <platform/gui/Keys.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Wicker;
using namespace Wicker::GUI;
using namespace Wicker::GUI::Win32;
using platform::gui::Rect;
using platform::gui::Window;
namespace msg = platform::gui::msg;

namespace {

// Walks over its own copy of the names; a pointer from GetValue is good until the iterator is
// deleted. GetValue must not be called at the end, since it does not check the index.
class CNames : public Containers::IConstValueIterator<const char*> {
public:
  explicit CNames(std::vector<std::string> names) : mNames(std::move(names)) {}
  bool IsEnd() const override { return mIndex >= mNames.size(); }
  void SetEnd() override { mIndex = mNames.size(); }
  void First() override { mIndex = 0; }
  void Next() override { ++mIndex; }
  const char* GetValue() const override { return mNames[mIndex].c_str(); }

private:
  std::vector<std::string> mNames;
  std::size_t mIndex = 0;
};

/// Writes "gain=3" for each of its names, counting the renders.
class CProvider : public IClipboardDataProvider {
public:
  explicit CProvider(std::vector<std::string> names) : names(std::move(names)) {}
  Containers::IConstValueIterator<const char*>* GetFormats() override { return new CNames(names); }
  // Writes into whichever clipboard it is handed. The count is raised before the write, so a
  // failed write would be counted as well.
  bool GetData(System::IClipboard& clipboard, const char* format) override {
    ++rendered;
    return clipboard.SetData("gain=3", 6, format);
  }
  std::vector<std::string> names;
  int rendered = 0;
};

/// A drag source whose UpdateEffect answer is set, recording what it is told.
class CSource : public CDragDropSourceBase {
public:
  // Notes the operation, lets the base store it, and then answers with setsCursor. The answer
  // tells the caller whether the source has set a cursor itself.
  bool UpdateEffect(std::uint32_t operation) override {
    told.push_back(operation);
    CDragDropSourceBase::UpdateEffect(operation);
    return setsCursor;
  }
  bool setsCursor = false;
  std::vector<std::uint32_t> told;
};

/// Any object: counts references, answers IUnknown only.
class CCounted : public IUnknown {
public:
  HRESULT QueryInterface(const GUID& iid, void** object) override {
    *object = iid == IID_IUnknown ? this : nullptr;
    return *object != nullptr ? S_OK : E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++count; }
  // Counts but does not delete, so the object can live on the stack and a test can read its count
  // after the last release. The count starts at 1 for the test's own reference.
  ULONG Release() override { return --count; }
  ~CCounted() override = default;
  ULONG count = 1;
};

// The defaults describe the usual request: content in global memory, index -1 and no target
// device. Tests override single fields to provoke one mismatch at a time.
FORMATETC Format(CLIPFORMAT id, DWORD tymed = TYMED_HGLOBAL, DWORD aspect = DVASPECT_CONTENT, std::int32_t index = -1) {
  return FORMATETC{id, nullptr, aspect, index, tymed};
}

// Makes a global block of exactly the string's length, with no terminating zero. The caller owns
// the block until it is freed, released or handed to a store.
STGMEDIUM Block(const std::string& bytes) {
  STGMEDIUM medium;
  medium.tymed = TYMED_HGLOBAL;
  medium.hGlobal = GlobalAlloc(bytes.size());
  std::memcpy(GlobalLock(medium.hGlobal), bytes.data(), bytes.size());
  GlobalUnlock(medium.hGlobal);
  return medium;
}

std::string BytesOf(const STGMEDIUM& medium) {
  if (medium.tymed != TYMED_HGLOBAL || medium.hGlobal == nullptr)
    return "<none>";
  std::string bytes(static_cast<const char*>(GlobalLock(medium.hGlobal)), GlobalSize(medium.hGlobal));
  GlobalUnlock(medium.hGlobal);
  return bytes;
}

std::string Read(System::IClipboard& clipboard, const char* format) {
  std::unique_ptr<Core::IConstBuffer> buffer(clipboard.GetData(format));
  return buffer ? std::string(static_cast<const char*>(buffer->GetData()), std::size_t(buffer->GetSize())) : "<none>";
}

// Component objects are given up by Release and not by delete. TRef takes over the one reference
// that new or an output parameter provides and drops it at the end of the scope.
template <class T> struct CRelease {
  void operator()(T* object) const { object->Release(); }
};
template <class T> using TRef = std::unique_ptr<T, CRelease<T>>;

// Registered during static initialisation, before a test runs. Registering a name again gives the
// same id, so tests may also use the names themselves.
const CLIPFORMAT kPreset = RegisterClipboardFormat("wrenfold/preset");
const CLIPFORMAT kOther = RegisterClipboardFormat("wrenfold/other");

} // namespace

TEST(Win32ComTest, FormatNamesMapToIdsAndBack) {
  EXPECT_EQ(RegisterClipboardFormat("Wicker::Win32::CF_TEXT"), CF_TEXT);
  EXPECT_EQ(RegisterClipboardFormat("Wicker::Win32::CF_HDROP"), CF_HDROP);
  // Registered formats get ids from 0xC000 up, which keeps them apart from the predefined ones.
  EXPECT_GE(kPreset, 0xC000);
  EXPECT_EQ(RegisterClipboardFormat("wrenfold/preset"), kPreset); // same name, same id
  EXPECT_NE(kOther, kPreset);
  // An empty name, a null name and one of 256 characters get no id. The answer 0 means failure,
  // which is why such a format can be neither stored nor listed.
  EXPECT_EQ(RegisterClipboardFormat(""), 0);
  EXPECT_EQ(RegisterClipboardFormat(nullptr), 0);
  EXPECT_EQ(RegisterClipboardFormat(std::string(256, 'x').c_str()), 0);
  EXPECT_EQ(ClipboardFormatName(CF_TEXT), "Wicker::Win32::CF_TEXT");
  EXPECT_EQ(ClipboardFormatName(CF_HDROP), "Wicker::Win32::CF_HDROP");
  EXPECT_EQ(ClipboardFormatName(kPreset), "wrenfold/preset");
  EXPECT_EQ(ClipboardFormatName(2), ""); // another predefined format
  EXPECT_EQ(ClipboardFormatName(0xFFFF), "");
}

TEST(Win32DragDropObjectsTest, EachObjectAnswersItsOwnInterfaceAndIUnknownOnly) {
  CWin32DragDropHelper helper;
  CProvider provider({"wrenfold/preset"});
  CSource source;
  source.AddDataProvider(&provider);
  // Held by plain pointers because the test checks the counts themselves. Each object starts with
  // one reference, which has to be released by hand at the end.
  auto* data = new Win32DragDataObject(&source);
  IEnumFORMATETC* formats = nullptr;
  ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
  IUnknown* objects[] = {data, formats, new CWin32DropSource(helper, data), new CWin32DropTarget(helper)};
  const GUID* iids[] = {&IID_IUnknown, &IID_IDataObject, &IID_IEnumFORMATETC, &IID_IDropSource, &IID_IDropTarget};
  // Rows: the objects above; columns: the interfaces; true answers S_OK.
  const bool answers[4][5] = {
      {true, true, false, false, false},
      {true, false, true, false, false},
      {true, false, false, true, false},
      {true, false, false, false, true},
  };
  for (int o = 0; o < 4; ++o)
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(testing::Message() << "object " << o << ", interface " << i);
      // Starts as a non-null value, so that the null expected after a refusal must have been
      // written by QueryInterface.
      void* got = reinterpret_cast<void*>(1);
      const HRESULT result = objects[o]->QueryInterface(*iids[i], &got);
      if (answers[o][i]) {
        EXPECT_EQ(result, S_OK);
        ASSERT_NE(got, nullptr);
        // The reference the answer added, returned as the new count.
        EXPECT_GE(static_cast<IUnknown*>(got)->Release(), 1u);
      } else {
        EXPECT_EQ(result, E_NOINTERFACE);
        EXPECT_EQ(got, nullptr);
      }
    }
  // Without a place for the answer the call fails with its own code, even for an interface the
  // object has.
  EXPECT_EQ(objects[0]->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
  // AddRef and Release give the new count; the last Release deletes.
  EXPECT_EQ(objects[3]->AddRef(), 2u);
  EXPECT_EQ(objects[3]->Release(), 1u);
  EXPECT_EQ(objects[3]->Release(), 0u);
  // The drop source and the enumerator each hold a reference to the data object. Releasing them
  // first brings its count back to the test's own 1, and the final Release then gives 0.
  EXPECT_EQ(objects[2]->Release(), 0u); // lets go of the data object
  EXPECT_EQ(objects[1]->Release(), 0u); // so does the enumerator
  EXPECT_EQ(data->Count(), 1u);
  EXPECT_EQ(data->Release(), 0u);
}

TEST(CGenericDataObjectContainerTest, AnswersEachRequestWithItsCode) {
  // Taken before the inner scope and compared after it, when the store is gone, so a block the
  // store failed to free would show as a difference.
  const std::size_t blocks = GlobalBlockCount();
  {
    CCounted stream; // outlives the store that shares it
    CGenericDataObjectContainer store;
    STGMEDIUM out;
    const FORMATETC preset = Format(kPreset);
    // The empty store.
    EXPECT_EQ(store.GetData(nullptr, &out), E_INVALIDARG);
    EXPECT_EQ(store.GetData(&preset, nullptr), E_POINTER);
    // The two calls word the same lack differently: on an empty store GetData answers
    // DV_E_FORMATETC, while QueryGetData below answers DV_E_TYMED.
    EXPECT_EQ(store.GetData(&preset, &out), DV_E_FORMATETC);
    EXPECT_EQ(store.QueryGetData(nullptr), E_INVALIDARG);
    EXPECT_EQ(store.QueryGetData(&preset), DV_E_TYMED);
    EXPECT_EQ(store.SetData(nullptr, &out, true), E_INVALIDARG);
    EXPECT_EQ(store.SetData(&preset, nullptr, true), E_INVALIDARG);

    STGMEDIUM medium = Block("abc");
    // The true hands the block over to the store, so this test does not release the medium. Its
    // handle is still used below, just to compare with the copies.
    ASSERT_EQ(store.SetData(&preset, &medium, true), S_OK);
    // One stored block is asked for with one field changed at a time. The two codes differ because
    // the query names the field that did not match, while GetData gives the general DV_E_FORMATETC
    // except for a wrong medium. A request that allows several media matches if one of them fits.
    struct {
      FORMATETC format;
      HRESULT query;
      HRESULT get;
    } const cases[] = {
        {Format(kPreset), S_OK, S_OK},
        {Format(kOther), DV_E_CLIPFORMAT, DV_E_FORMATETC},
        {Format(kPreset, TYMED_ISTREAM), DV_E_TYMED, DV_E_TYMED},
        {Format(kPreset, TYMED_HGLOBAL | TYMED_ISTREAM), S_OK, S_OK},
        {Format(kPreset, TYMED_HGLOBAL, 4 /* icon */), DV_E_DVASPECT, DV_E_FORMATETC},
        {Format(kPreset, TYMED_HGLOBAL, DVASPECT_CONTENT, 0), S_OK, DV_E_FORMATETC}, // index not asked by the query
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "format " << c.format.cfFormat << " tymed " << c.format.tymed << " aspect "
                                      << c.format.dwAspect << " index " << c.format.lindex);
      EXPECT_EQ(store.QueryGetData(&c.format), c.query);
      STGMEDIUM got;
      // The address of the medium serves as a non-null start value, so the null expected after a
      // failure must have been written by the call.
      got.hGlobal = reinterpret_cast<HGLOBAL>(&got); // cleared by every answer
      EXPECT_EQ(store.GetData(&c.format, &got), c.get);
      if (c.get == S_OK) {
        EXPECT_EQ(BytesOf(got), "abc");
        EXPECT_NE(got.hGlobal, medium.hGlobal); // a copy of its own
        // Each successful answer belongs to the caller, who releases it without touching the block
        // in the store.
        ReleaseStgMedium(&got);
      } else {
        EXPECT_EQ(got.hGlobal, nullptr);
      }
    }
    // The last entry looked at decides: a stream entry after the block.
    STGMEDIUM streamMedium;
    streamMedium.tymed = TYMED_ISTREAM;
    streamMedium.object = &stream;
    const FORMATETC other = Format(kOther, TYMED_ISTREAM);
    // The false leaves the caller's reference with the caller, and the store adds its own, which
    // takes the count from 1 to 2.
    ASSERT_EQ(store.SetData(&other, &streamMedium, false), S_OK); // a copy: one more reference
    EXPECT_EQ(stream.count, 2u);
    const FORMATETC third = Format(RegisterClipboardFormat("wrenfold/third"));
    // Both the medium and the format differ from those of the stream entry, and the answer names
    // the medium, so that is compared first. With the global block as the last entry, an unknown
    // format gave DV_E_CLIPFORMAT.
    EXPECT_EQ(store.QueryGetData(&third), DV_E_TYMED);
    const FORMATETC otherAsStream = Format(kOther, TYMED_ISTREAM);
    STGMEDIUM shared;
    // A stream is shared and not duplicated: the answer carries the same object with one more
    // reference, which ReleaseStgMedium gives back.
    ASSERT_EQ(store.GetData(&otherAsStream, &shared), S_OK);
    EXPECT_EQ(shared.object, &stream);
    EXPECT_EQ(stream.count, 3u);
    ReleaseStgMedium(&shared);
    EXPECT_EQ(stream.count, 2u);

    // The same format again replaces its entry; without release a copy is kept.
    STGMEDIUM second = Block("defg");
    ASSERT_EQ(store.SetData(&preset, &second, false), S_OK);
    // Two entries, the block and the stream: the second block took the place of the first and did
    // not add an entry.
    EXPECT_EQ(store.GetCount(), 2u);
    STGMEDIUM got;
    ASSERT_EQ(store.GetData(&preset, &got), S_OK);
    EXPECT_EQ(BytesOf(got), "defg");
    ReleaseStgMedium(&got);
    ReleaseStgMedium(&second); // still the caller's
    // The store takes the target-device record it is given (freed with it).
    FORMATETC withDevice = Format(RegisterClipboardFormat("wrenfold/device"));
    // Allocated with CoTaskMemAlloc because the store takes over the record and has to free it. A
    // record on the stack could not be handed over this way.
    withDevice.ptd = static_cast<DVTARGETDEVICE*>(CoTaskMemAlloc(16));
    withDevice.ptd->tdSize = 16;
    STGMEDIUM deviceMedium = Block("x");
    ASSERT_EQ(store.SetData(&withDevice, &deviceMedium, true), S_OK);
    EXPECT_EQ(store.GetCount(), 3u);
  }
  EXPECT_EQ(GlobalBlockCount(), blocks); // every medium released with the store
}

TEST(CGenericDataObjectContainerTest, ACopiedBlockCarriesNoReleaseObject) {
  CCounted owner;
  STGMEDIUM medium = Block("abc");
  // Gives the medium an owner, which means that releasing it calls the owner's Release and leaves
  // the block alone.
  medium.pUnkForRelease = &owner;
  STGMEDIUM copy;
  // The copy gets a block of its own and no owner, so releasing it frees that block. The owner's
  // count stays 1, since nothing new depends on it.
  CGenericDataObjectContainer::CopyMedium(medium, kPreset, copy);
  EXPECT_EQ(BytesOf(copy), "abc");
  EXPECT_EQ(copy.pUnkForRelease, nullptr);
  EXPECT_EQ(owner.count, 1u);
  ReleaseStgMedium(&copy); // frees the duplicate
  // Freed directly, because ReleaseStgMedium would call the owner's Release here and leave the
  // block allocated.
  GlobalFree(medium.hGlobal);
  // Handle types this system never makes copy no handle.
  STGMEDIUM gdi;
  // For such a medium the copy keeps the type but gets a null handle, so the two never share one
  // handle.
  gdi.tymed = TYMED_GDI;
  gdi.handle = &owner;
  CGenericDataObjectContainer::CopyMedium(gdi, kPreset, copy);
  EXPECT_EQ(copy.tymed, TYMED_GDI);
  EXPECT_EQ(copy.handle, nullptr);
}

TEST(Win32DragDataObjectTest, RendersAFormatOnceAndAnswersItsCodes) {
  const std::size_t blocks = GlobalBlockCount();
  CProvider provider({"wrenfold/preset", "Wicker::Win32::CF_TEXT"});
  CSource source;
  source.AddDataProvider(&provider);
  TRef<Win32DragDataObject> data(new Win32DragDataObject(&source));
  const FORMATETC preset = Format(kPreset);
  const FORMATETC other = Format(kOther);
  const FORMATETC stream = Format(kPreset, TYMED_ISTREAM);
  STGMEDIUM out;
  // The query is answered from the names of the source's providers. Rendering waits until GetData
  // asks for the bytes.
  EXPECT_EQ(data->QueryGetData(&preset), S_OK); // the source has it, nothing rendered
  EXPECT_EQ(provider.rendered, 0);
  EXPECT_EQ(data->QueryGetData(&other), DV_E_CLIPFORMAT);
  EXPECT_EQ(data->QueryGetData(&stream), DV_E_TYMED);
  EXPECT_EQ(data->QueryGetData(nullptr), DV_E_FORMATETC);
  EXPECT_EQ(data->GetData(nullptr, &out), DV_E_FORMATETC);
  EXPECT_EQ(data->GetData(&preset, nullptr), DV_E_FORMATETC);
  // The medium is checked before anything is rendered, so a request for a stream costs the
  // provider nothing.
  EXPECT_EQ(data->GetData(&stream, &out), DV_E_TYMED);
  EXPECT_EQ(data->GetData(&other, &out), DV_E_CLIPFORMAT);
  EXPECT_EQ(provider.rendered, 0); // the source has no provider for it
  // Both rounds must give the same bytes, each in a block that the caller releases. The first
  // round leaves the rendered block in the store, where the second finds it.
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(data->GetData(&preset, &out), S_OK);
    EXPECT_EQ(BytesOf(out), "gain=3");
    ReleaseStgMedium(&out);
  }
  EXPECT_EQ(provider.rendered, 1); // the second answered from the store
  EXPECT_EQ(data->GetStore().GetCount(), 1u);
  // The object does not fill media supplied by the caller, so callers have to use GetData.
  EXPECT_EQ(data->GetDataHere(&preset, &out), STG_E_MEDIUMFULL);
  FORMATETC canonical = Format(0);
  FORMATETC withDevice = preset;
  DVTARGETDEVICE device{sizeof(DVTARGETDEVICE)};
  withDevice.ptd = &device;
  // The answer repeats the request without its target device and says that both mean the same
  // data. The device record on the stack stays with this test.
  EXPECT_EQ(data->GetCanonicalFormatEtc(&withDevice, &canonical), DATA_S_SAMEFORMATETC);
  EXPECT_EQ(canonical.cfFormat, kPreset);
  EXPECT_EQ(canonical.ptd, nullptr);
  EXPECT_EQ(data->GetCanonicalFormatEtc(nullptr, nullptr), DATA_S_SAMEFORMATETC);
  DWORD connection = 0;
  EXPECT_EQ(data->DAdvise(&preset, 0, nullptr, &connection), OLE_E_ADVISENOTSUPPORTED);
  EXPECT_EQ(data->DUnadvise(1), OLE_E_ADVISENOTSUPPORTED);
  EXPECT_EQ(data->EnumDAdvise(nullptr), OLE_E_ADVISENOTSUPPORTED);
  // A null output pointer is accepted and nothing is created; the call still answers S_OK.
  EXPECT_EQ(data->EnumFormatEtc(DATADIR_GET, nullptr), S_OK);
  // A medium set on the object answers before the source.
  STGMEDIUM set = Block("set");
  // The source has no provider for this format and the query above refused it, so the answers
  // below can come just from the stored medium.
  ASSERT_EQ(data->SetData(&other, &set, true), S_OK);
  EXPECT_EQ(data->QueryGetData(&other), S_OK);
  ASSERT_EQ(data->GetData(&other, &out), S_OK);
  EXPECT_EQ(BytesOf(out), "set");
  ReleaseStgMedium(&out);
  // A source that fails to render.
  CSource silent;
  TRef<Win32DragDataObject> empty(new Win32DragDataObject(&silent));
  EXPECT_EQ(empty->GetData(&preset, &out), DV_E_CLIPFORMAT);
  // Both objects must go before the count, since otherwise they would keep their stored blocks
  // until the end of the test.
  data.reset();
  empty.reset();
  EXPECT_EQ(GlobalBlockCount(), blocks);
}

TEST(Win32DragDataObjectEnumFormatEtcTest, StoredFormatsThenTheSourcesNames) {
  CProvider provider({"wrenfold/preset", "Wicker::Win32::CF_TEXT"});
  CSource source;
  source.AddDataProvider(&provider);
  TRef<Win32DragDataObject> data(new Win32DragDataObject(&source));
  FORMATETC device = Format(kOther);
  // Its size of 12 is the mark by which the enumerator's copy of the record is recognised later.
  // The data object takes the record over.
  device.ptd = static_cast<DVTARGETDEVICE*>(CoTaskMemAlloc(12));
  device.ptd->tdSize = 12;
  STGMEDIUM set = Block("set");
  ASSERT_EQ(data->SetData(&device, &set, true), S_OK);
  IEnumFORMATETC* raw = nullptr;
  ASSERT_EQ(data->EnumFormatEtc(0, &raw), S_OK);
  TRef<IEnumFORMATETC> formats(raw);

  // Asks for up to count formats and collects the ids of those fetched. It also checks the fields
  // common to every format here, and frees the device record that comes with a format, since that
  // copy belongs to the caller.
  const auto next = [](IEnumFORMATETC& e, ULONG count, std::vector<CLIPFORMAT>& got) {
    std::vector<FORMATETC> out(count);
    // Starts at a number that no step expects, so the call has to write the real one.
    ULONG fetched = 99;
    const HRESULT result = e.Next(count, out.data(), &fetched);
    got.clear();
    for (ULONG i = 0; i < fetched; ++i) {
      got.push_back(out[i].cfFormat);
      EXPECT_EQ(out[i].dwAspect, DVASPECT_CONTENT);
      EXPECT_EQ(out[i].lindex, -1);
      EXPECT_EQ(out[i].tymed, TYMED_HGLOBAL);
      if (out[i].ptd != nullptr) {
        EXPECT_NE(out[i].ptd, nullptr);
        EXPECT_EQ(out[i].ptd->tdSize, 12u); // a copy of the stored record
        CoTaskMemFree(out[i].ptd);
      }
    }
    return result;
  };
  std::vector<CLIPFORMAT> got;
  // The steps share one enumerator and depend on their order, as each starts where the last
  // stopped. Asking for 5 with 2 left still gives S_OK; S_FALSE comes when nothing is left. The
  // provider lists the preset first, but the text format comes first because "Wicker" sorts before
  // "wrenfold".
  struct {
    const char* step;
    ULONG count;
    HRESULT result;
    std::vector<CLIPFORMAT> formats;
  } const steps[] = {
      {"the stored one", 1, S_OK, {kOther}},
      {"the source's names, in its map's order", 5, S_OK, {CF_TEXT, kPreset}},
      {"past the end", 2, S_FALSE, {}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    EXPECT_EQ(next(*formats, s.count, got), s.result);
    EXPECT_EQ(got, s.formats);
  }
  // Back at the start, one skip passes over the stored kOther, so the next format is the first of
  // the source's names.
  EXPECT_EQ(formats->Reset(), S_OK);
  EXPECT_EQ(formats->Skip(1), S_OK);
  EXPECT_EQ(next(*formats, 1, got), S_OK);
  EXPECT_EQ(got, (std::vector<CLIPFORMAT>{CF_TEXT}));
  // A clone stands where this one stands.
  IEnumFORMATETC* cloneRaw = nullptr;
  ASSERT_EQ(formats->Clone(&cloneRaw), S_OK);
  TRef<IEnumFORMATETC> clone(cloneRaw);
  EXPECT_EQ(formats->Clone(nullptr), S_OK);
  // Moving the clone to the end leaves the original where it was: both in turn give the one
  // remaining format.
  EXPECT_EQ(next(*clone, 3, got), S_OK);
  EXPECT_EQ(got, (std::vector<CLIPFORMAT>{kPreset}));
  EXPECT_EQ(next(*formats, 3, got), S_OK);
  EXPECT_EQ(got, (std::vector<CLIPFORMAT>{kPreset}));
  // Skipping past the end is no error; the enumerator just has nothing left.
  EXPECT_EQ(formats->Skip(10), S_OK);

  // Names without an id are left out; a source without names gives S_FALSE.
  CProvider odd({"", "wrenfold/preset"});
  CSource oddSource;
  oddSource.AddDataProvider(&odd);
  TRef<Win32DragDataObject> oddData(new Win32DragDataObject(&oddSource));
  ASSERT_EQ(oddData->EnumFormatEtc(0, &raw), S_OK);
  TRef<IEnumFORMATETC> oddFormats(raw);
  // The empty name registers as 0 and takes up no place in the list, so asking for 2 gives the one
  // usable format.
  EXPECT_EQ(next(*oddFormats, 2, got), S_OK);
  EXPECT_EQ(got, (std::vector<CLIPFORMAT>{kPreset}));
  // A data object without a source still hands out an enumerator, which is empty from the start.
  TRef<Win32DragDataObject> none(new Win32DragDataObject(nullptr));
  ASSERT_EQ(none->EnumFormatEtc(0, &raw), S_OK);
  TRef<IEnumFORMATETC> noFormats(raw);
  EXPECT_EQ(next(*noFormats, 1, got), S_FALSE);
  EXPECT_EQ(noFormats->Skip(1), S_OK);
}

TEST(CWin32DropSourceTest, QueryContinueDragAndGiveFeedback) {
  CWin32DragDropHelper helper;
  TRef<CWin32DropSource> dropSource(new CWin32DropSource(helper, nullptr));
  // Escape cancels whatever the buttons say. Otherwise a held left button continues the drag, and
  // a state without it drops, even if the right button is down.
  struct {
    bool escape;
    DWORD keys;
    HRESULT answer;
  } const continues[] = {
      {true, MK_LBUTTON, DRAGDROP_S_CANCEL}, {true, 0, DRAGDROP_S_CANCEL}, {false, MK_LBUTTON, S_OK},
      {false, MK_LBUTTON | 0x08, S_OK},      {false, 0, DRAGDROP_S_DROP},  {false, MK_RBUTTON, DRAGDROP_S_DROP},
  };
  for (const auto& c : continues)
    EXPECT_EQ(dropSource->QueryContinueDrag(c.escape, c.keys), c.answer) << c.escape << " " << c.keys;

  EXPECT_EQ(dropSource->GiveFeedback(1), DRAGDROP_S_USEDEFAULTCURSORS); // no source pressed
  CSource source;
  helper.AddDragSource(&source);
  // The press makes the source pending, and GiveFeedback reports to the pending source. Before the
  // press it had nobody to tell and asked for the default cursors.
  ASSERT_TRUE(helper.OnButtonDown(Core::C2DPoint(1, 1), MK_LBUTTON));
  ASSERT_EQ(helper.GetPendingDragSource(), &source);
  // An effect with several bits is reduced to one operation, copy before move before link: 3 is
  // told as copy and 6 as move. A value with none of these bits is told as kDragNone. S_OK comes
  // back when the source says it set the cursor.
  struct {
    DWORD effect;
    bool setsCursor;
    std::uint32_t told;
    HRESULT answer;
  } const feedback[] = {
      {3, false, kDragCopy, DRAGDROP_S_USEDEFAULTCURSORS},
      {6, true, kDragMove, S_OK},
      {4, true, kDragLink, S_OK},
      {0x80000000u, false, kDragNone, DRAGDROP_S_USEDEFAULTCURSORS},
  };
  for (const auto& f : feedback) {
    source.setsCursor = f.setsCursor;
    source.told.clear();
    EXPECT_EQ(dropSource->GiveFeedback(f.effect), f.answer) << f.effect;
    EXPECT_EQ(source.told, (std::vector<std::uint32_t>{f.told}));
    // The base class has stored the operation as well, so the source can be asked for it after the
    // call.
    EXPECT_EQ(source.GetDragOperation(), f.told);
  }
}

namespace {

/// Records the calls it gets, answering through the target base.
class CRecordingTarget : public CDragDropTargetBase {
public:
  // Like the other overrides, it logs the allowed operations as a number before the base decides,
  // so the log shows what came in and not what was answered.
  std::uint32_t DragEnter(System::IClipboard& data, IMouseEvent& event, std::uint32_t allowed) override {
    calls.push_back("enter " + std::to_string(allowed));
    return CDragDropTargetBase::DragEnter(data, event, allowed);
  }
  std::uint32_t DragOver(System::IClipboard& data, IMouseEvent& event, std::uint32_t allowed) override {
    calls.push_back("over " + std::to_string(allowed));
    return CDragDropTargetBase::DragOver(data, event, allowed);
  }
  void DragLeave() override {
    calls.push_back("leave");
    CDragDropTargetBase::DragLeave();
  }
  std::uint32_t QueryDrop(System::IClipboard& data, IMouseEvent& event, std::uint32_t allowed) override {
    calls.push_back("query " + std::to_string(allowed));
    return CDragDropTargetBase::QueryDrop(data, event, allowed);
  }
  std::uint32_t Drop(System::IClipboard& data, IMouseEvent& event, std::uint32_t allowed) override {
    calls.push_back("drop " + std::to_string(allowed));
    return CDragDropTargetBase::Drop(data, event, allowed);
  }
  std::vector<std::string> calls;
};

class CReceiver : public IClipboardDataReceiver {
public:
  Containers::IConstValueIterator<const char*>* GetFormats() override { return new CNames({"wrenfold/preset"}); }
  // Asks for the format without reading it, so being asked during a drag does not make the
  // provider render.
  bool CanReceive(System::IClipboard& data) override { return data.IsFormatAvailable("wrenfold/preset"); }
  bool Receive(System::IClipboard& data) override {
    got.push_back(Read(data, "wrenfold/preset"));
    return true;
  }
  std::vector<std::string> got;
};

} // namespace

TEST(CWin32DropTargetTest, EnterOverLeaveAndDropReachTheTargetUnderThePoint) {
  CWin32DragDropHelper helper; // no window: screen points are client points
  CRecordingTarget target;
  CReceiver receiver;
  target.AddDataReceiver(&receiver, kDragCopy | kDragMove);
  helper.AddDropTarget(&target);
  CProvider provider({"wrenfold/preset"});
  CSource source;
  source.AddDataProvider(&provider);
  TRef<Win32DragDataObject> data(new Win32DragDataObject(&source));
  TRef<CWin32DropTarget> dropTarget(new CWin32DropTarget(helper));

  // The effect is both input and output: the operations the source allows go in, the chosen one
  // comes out. Link alone gives none because the receiver takes just copy and move. The drop comes
  // with the button already up, is asked with 3, and is then carried out with the single operation
  // 2 that the query chose.
  struct {
    const char* step;
    DWORD keys;
    DWORD effectIn;
    DWORD effectOut;
    std::vector<std::string> calls;
  } const steps[] = {
      {"enter, no key", MK_LBUTTON, 7, kDragMove, {"enter 7"}},
      {"over with Control", MK_LBUTTON | 0x08, 7, kDragCopy, {"over 7"}},
      {"over, link only", MK_LBUTTON, 4, kDragNone, {"over 4"}},
      {"drop, copy and move", 0, 3, kDragMove, {"query 3", "drop 2"}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    target.calls.clear();
    DWORD effect = s.effectIn;
    const POINTL point{10, 10};
    // The step's text selects the call: names starting with "enter" or "over" go to those methods
    // and others are dropped. A new step has to be named accordingly.
    if (std::string(s.step).starts_with("enter"))
      EXPECT_EQ(dropTarget->DragEnter(data.get(), s.keys, point, &effect), S_OK);
    else if (std::string(s.step).starts_with("over"))
      EXPECT_EQ(dropTarget->DragOver(s.keys, point, &effect), S_OK);
    else
      EXPECT_EQ(dropTarget->Drop(data.get(), s.keys, point, &effect), S_OK);
    EXPECT_EQ(effect, s.effectOut);
    EXPECT_EQ(target.calls, s.calls);
  }
  EXPECT_EQ(receiver.got, (std::vector<std::string>{"gain=3"}));
  // The drag read the data through one data object, so the provider rendered it once.
  EXPECT_EQ(provider.rendered, 1);
  EXPECT_EQ(dropTarget->GetCurrentTarget(), nullptr);
  EXPECT_EQ(data->Count(), 1u); // the drop let go of the data object

  // Enter then leave; leave without a drag.
  target.calls.clear();
  DWORD effect = 3;
  dropTarget->DragEnter(data.get(), MK_LBUTTON, POINTL{1, 1}, &effect);
  // DragOver is given no data object, so the target keeps the one from DragEnter and holds a
  // reference until the leave or the drop.
  EXPECT_EQ(data->Count(), 2u);
  EXPECT_EQ(dropTarget->DragLeave(), S_OK);
  EXPECT_EQ(data->Count(), 1u);
  // With no drag under way the second leave is answered but not passed on, so the list has one
  // "leave".
  EXPECT_EQ(dropTarget->DragLeave(), S_OK);
  EXPECT_EQ(target.calls, (std::vector<std::string>{"enter 3", "leave"}));
}

TEST(CWin32DropTargetTest, ARefusedDropEntersAgainAndDropsWithNoOperation) {
  CWin32DragDropHelper helper;
  CRecordingTarget target;
  CReceiver receiver;
  target.AddDataReceiver(&receiver, kDragCopy); // copy only
  helper.AddDropTarget(&target);
  CProvider provider({"wrenfold/preset"});
  CSource source;
  source.AddDataProvider(&provider);
  TRef<Win32DragDataObject> data(new Win32DragDataObject(&source));
  TRef<CWin32DropTarget> dropTarget(new CWin32DropTarget(helper));
  DWORD effect = kDragMove; // the source allows only move: the target refuses
  // Dropped without a DragEnter before it, so the helper's target is first entered with the
  // allowed move. The query finds no operation in common with copy, the target is entered once
  // more with 0, and the drop is carried out with 0.
  EXPECT_EQ(dropTarget->Drop(data.get(), 0, POINTL{5, 5}, &effect), S_OK);
  EXPECT_EQ(effect, kDragNone);
  EXPECT_EQ(target.calls, (std::vector<std::string>{"enter 2", "query 2", "enter 0", "drop 0"}));
  EXPECT_TRUE(receiver.got.empty()); // a drop with no operation receives nothing
  // Nothing under the point: no call, no operation.
  helper.RemoveDropTarget(&target);
  target.calls.clear();
  // The parameter was overwritten with kDragNone by the drop before, so the allowed operations
  // have to be set again.
  effect = 3;
  EXPECT_EQ(dropTarget->Drop(data.get(), 0, POINTL{5, 5}, &effect), S_OK);
  EXPECT_EQ(effect, kDragNone);
  EXPECT_TRUE(target.calls.empty());
}

TEST(Win32DataObjectClipboardTest, ReadsAndWritesADataObject) {
  const std::size_t blocks = GlobalBlockCount();
  {
    CCounted stream; // outlives the data object that holds it
    CProvider provider({"wrenfold/preset"});
    CSource source;
    source.AddDataProvider(&provider);
    TRef<Win32DragDataObject> data(new Win32DragDataObject(&source));
    // The clipboard takes a reference of its own, so the data object would outlive the TRef if the
    // clipboard did.
    Win32DataObjectClipboard clipboard(data.get());
    EXPECT_EQ(data->Count(), 2u);
    // Emptying is refused, and the sequence number below is a fixed value with all bits set, so it
    // cannot be used to notice changes.
    EXPECT_FALSE(clipboard.Empty());
    EXPECT_EQ(clipboard.GetSequenceNumber(), 0xFFFFFFFFu);
    EXPECT_TRUE(clipboard.IsFormatAvailable("wrenfold/preset"));
    EXPECT_FALSE(clipboard.IsFormatAvailable("wrenfold/other"));
    EXPECT_FALSE(clipboard.IsFormatAvailable(""));
    EXPECT_EQ(Read(clipboard, "wrenfold/preset"), "gain=3");
    EXPECT_EQ(Read(clipboard, "wrenfold/other"), "<none>");
    // The write goes into the data object's store, where the read below finds it. A write without
    // a name, without data or with size 0 is refused.
    EXPECT_TRUE(clipboard.SetData("hello", 5, "Wicker::Win32::CF_TEXT"));
    EXPECT_FALSE(clipboard.SetData("hello", 5, ""));
    EXPECT_FALSE(clipboard.SetData(nullptr, 5, "wrenfold/other"));
    EXPECT_FALSE(clipboard.SetData("hello", 0, "wrenfold/other"));
    EXPECT_EQ(Read(clipboard, "Wicker::Win32::CF_TEXT"), "hello");
    std::vector<std::string> names;
    std::unique_ptr<Containers::IConstValueIterator<const char*>> it(clipboard.CreateFormatsIterator());
    ASSERT_TRUE(it);
    // A new iterator stands at the end until First is called, so a loop that leaves out First
    // would see no names.
    EXPECT_TRUE(it->IsEnd()); // nothing asked yet
    for (it->First(); !it->IsEnd(); it->Next())
      names.emplace_back(it->GetValue());
    // The stored formats come first: the preset, kept there by the read above, and the text just
    // written. The source's own names follow, so the preset appears twice and readers must expect
    // duplicates.
    EXPECT_EQ(names, (std::vector<std::string>{"wrenfold/preset", "Wicker::Win32::CF_TEXT", "wrenfold/preset"}));
    it->First();
    it->SetEnd();
    EXPECT_TRUE(it->IsEnd());
    // A medium that is not global memory reads as nothing.
    STGMEDIUM streamMedium;
    streamMedium.tymed = TYMED_ISTREAM;
    streamMedium.object = &stream;
    // The store takes over one reference with the true below, so one is added for it and the test
    // keeps its own. The count stays 2 after the failed read.
    stream.AddRef();
    FORMATETC asAny = Format(RegisterClipboardFormat("wrenfold/stream"), TYMED_ISTREAM);
    ASSERT_EQ(data->SetData(&asAny, &streamMedium, true), S_OK);
    // The clipboard asks for global memory: the stream entry does not match.
    EXPECT_EQ(Read(clipboard, "wrenfold/stream"), "<none>");
    EXPECT_EQ(stream.count, 2u);
  }
  // A clipboard over no data object refuses or gives null, including a null iterator, which
  // callers have to check before they use it.
  Win32DataObjectClipboard none(nullptr);
  EXPECT_FALSE(none.SetData("a", 1, "wrenfold/preset"));
  EXPECT_FALSE(none.IsFormatAvailable("wrenfold/preset"));
  EXPECT_EQ(none.GetData("wrenfold/preset"), nullptr);
  EXPECT_EQ(none.CreateFormatsIterator(), nullptr);
  EXPECT_EQ(GlobalBlockCount(), blocks);
}

TEST(CWin32OwnedGlobalDataBufferTest, LocksOnFirstReadAndFreesOrReleases) {
  const std::size_t blocks = GlobalBlockCount();
  {
    // With no owner given, the buffer takes over the block and frees it in its destructor.
    CWin32OwnedGlobalDataBuffer owned(Block("abc").hGlobal, nullptr);
    EXPECT_EQ(owned.GetSize(), 3u);
    EXPECT_EQ(std::string(static_cast<const char*>(owned.GetData()), 3), "abc");
    // Repeated reads give the same address, so a pointer fetched earlier stays usable while the
    // buffer lives.
    EXPECT_EQ(owned.GetData(), owned.GetData());
  }
  EXPECT_EQ(GlobalBlockCount(), blocks); // freed
  CCounted owner;
  // Adds the reference that the buffer gives back when it is destroyed, so the count ends at the
  // test's own 1.
  owner.AddRef();
  HGLOBAL block = Block("xy").hGlobal;
  { CWin32OwnedGlobalDataBuffer released(block, &owner); }
  EXPECT_EQ(owner.count, 1u); // its owner was released instead
  // The block is still allocated, as it was left to its owner. This owner just counts, so the test
  // frees the block itself.
  EXPECT_EQ(GlobalSize(block), 2u);
  GlobalFree(block);
}

TEST(CWin32DragDropHelperObjectsTest, TheSourceIsToldTheOperationAsThePointerMoves) {
  Testing::CWidgetScene scene;
  Testing::CRecordingWidget editorA, editorB;
  ASSERT_NE(scene.Create(editorA, nullptr, Rect::ofSize(0, 0, 200, 200)), nullptr);
  ASSERT_NE(scene.Create(editorB, nullptr, Rect::ofSize(300, 0, 200, 200)), nullptr);
  CProvider provider({"wrenfold/preset"});
  CSource source;
  source.AddDataProvider(&provider);
  editorA.AddDragSource(&source);
  CRecordingTarget target;
  CReceiver receiver;
  target.AddDataReceiver(&receiver, kDragCopy | kDragMove);
  editorB.AddDropTarget(&target);
  std::vector<std::uint32_t> seen; // the source's operation at each change
  // Reads the source's operation at the moment of the event, so seen keeps the values as they
  // changed and not just the last one.
  struct CListener : Core::ICommand {
    CSource& source;
    std::vector<std::uint32_t>& seen;
    CListener(CSource& s, std::vector<std::uint32_t>& v) : source(s), seen(v) {}
    void Execute() override { seen.push_back(source.GetDragOperation()); }
  } onChange(source, seen);
  source.GetDragOperationChangedEvent()->AddListener(&onChange);
  // The script crosses from B with move, through Control for copy, over A for none and back to B.
  // The list of what the source was told must match it move by move.
  CWin32DragDropHelper::SetDragLoop([&](platform::gui::DragSession& session) {
    // The source is still pending while the loop runs, which lets the drop source report to it;
    // after the drag it is cleared.
    EXPECT_EQ(editorA.GetDragDropHelper().GetPendingDragSource(), &source);
    session.pointerMoved(350, 50, platform::gui::mods::kLButton);                                 // B: move
    session.pointerMoved(352, 50, platform::gui::mods::kLButton | platform::gui::mods::kControl); // copy
    session.pointerMoved(50, 50, platform::gui::mods::kLButton);                                  // A: none
    session.pointerMoved(350, 50, platform::gui::mods::kLButton);                                 // B: move
    session.released(350, 50, 0);
    return true;
  });
  Window* a = FindWindow(editorA.GetHandle());
  a->send(msg::kLButtonDown, platform::gui::mk::kLButton, platform::gui::makeLParam(5, 5));
  a->send(msg::kMouseMove, platform::gui::mk::kLButton, platform::gui::makeLParam(20, 5));
  // The loop is static and captures this test's locals, and no fixture clears it here, so it must
  // go before they do.
  CWin32DragDropHelper::SetDragLoop({});
  // The listener is destroyed before the source, since it was declared later, so it is taken off
  // the event while both exist.
  source.GetDragOperationChangedEvent()->RemoveListener(&onChange);
  EXPECT_EQ(source.told, (std::vector<std::uint32_t>{kDragMove, kDragCopy, kDragNone, kDragMove}));
  EXPECT_EQ(receiver.got, (std::vector<std::string>{"gain=3"}));
  EXPECT_EQ(provider.rendered, 1); // through the data object's store
  EXPECT_EQ(editorA.GetDragDropHelper().GetPendingDragSource(), nullptr);
  // BeginDrag's reset, the changes told, then EndDrag's move and reset.
  ASSERT_FALSE(seen.empty());
  // Checks the last value alone: however many changes were reported, the source must end the drag
  // with no operation.
  EXPECT_EQ(seen.back(), kDragNone);
}
