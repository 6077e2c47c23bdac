// A drag's data object answers whoever holds it: media of any type, aspect
// and index set on it, formats asked in any order, enumerators walked,
// skipped and cloned, the clipboard over it read and written. The input is
// a script of such calls; every answer must be a code, never a crash, and
// every global block must be freed with the object.

#include "Wicker/GUI/CDragDropBases.h"
#include "Wicker/GUI/CWin32DragDropObjects.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Wicker;
using namespace Wicker::GUI;
using namespace Wicker::GUI::Win32;

namespace {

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

/// Writes each of its names with the name's bytes; fails for names that
/// start with '!'.
class CProvider : public IClipboardDataProvider {
public:
  Containers::IConstValueIterator<const char*>* GetFormats() override { return new CNames(names); }
  bool GetData(System::IClipboard& clipboard, const char* format) override {
    const std::string name(format);
    return !name.empty() && name[0] != '!' && clipboard.SetData(name.data(), std::int32_t(name.size()), format);
  }
  std::vector<std::string> names;
};

class CReader {
public:
  CReader(const std::uint8_t* data, std::size_t size) : mData(data), mSize(size) {}
  bool More() const { return mAt < mSize; }
  std::uint8_t Byte() { return mAt < mSize ? mData[mAt++] : 0; }
  std::string Text() {
    const std::size_t length = Byte() % 32;
    std::string text;
    for (std::size_t i = 0; i < length && More(); ++i)
      text.push_back(char(Byte()));
    return text;
  }

private:
  const std::uint8_t* mData;
  std::size_t mSize;
  std::size_t mAt = 0;
};

// A few registered ids, the two predefined ones, and others.
CLIPFORMAT FormatId(std::uint8_t b) {
  static const CLIPFORMAT ids[] = {
      CF_TEXT, CF_HDROP, 0, 2, RegisterClipboardFormat("fuzz/a"), RegisterClipboardFormat("fuzz/b"), 0xC000, 0xFFFF};
  return ids[b % 8];
}

FORMATETC Format(CReader& in) {
  FORMATETC f;
  f.cfFormat = FormatId(in.Byte());
  f.dwAspect = in.Byte() % 5;
  f.lindex = std::int32_t(in.Byte() % 3) - 1;
  f.tymed = in.Byte() & 0x7F;
  return f;
}

void Run(CReader& in) {
  CProvider provider;
  const std::size_t names = in.Byte() % 5;
  for (std::size_t i = 0; i < names; ++i)
    provider.names.push_back(in.Text());
  CDragDropSourceBase source;
  source.AddDataProvider(&provider);
  auto* data = new Win32DragDataObject(&source);
  std::vector<IEnumFORMATETC*> enums;
  while (in.More()) {
    switch (in.Byte() % 10) {
    case 0: { // a medium set on the object
      FORMATETC f = Format(in);
      if (in.Byte() & 1) {
        f.ptd = static_cast<DVTARGETDEVICE*>(CoTaskMemAlloc(16));
        f.ptd->tdSize = 16;
      }
      const std::string bytes = in.Text();
      STGMEDIUM m;
      m.tymed = TYMED_HGLOBAL;
      m.hGlobal = GlobalAlloc(bytes.size());
      const bool release = in.Byte() & 1;
      // With release the store owns the block; without, it kept a copy.
      if (data->SetData(&f, &m, release) != S_OK || !release)
        GlobalFree(m.hGlobal);
      break;
    }
    case 1: {
      const FORMATETC f = Format(in);
      STGMEDIUM m;
      if (data->GetData(&f, &m) == S_OK)
        ReleaseStgMedium(&m);
      break;
    }
    case 2: {
      const FORMATETC f = Format(in);
      data->QueryGetData(&f);
      break;
    }
    case 3: {
      IEnumFORMATETC* e = nullptr;
      data->EnumFormatEtc(in.Byte(), &e);
      if (e != nullptr && enums.size() < 8)
        enums.push_back(e);
      else if (e != nullptr)
        e->Release();
      break;
    }
    case 4:
      if (!enums.empty()) {
        FORMATETC out[4];
        ULONG fetched = 0;
        const ULONG count = in.Byte() % 5;
        enums[in.Byte() % enums.size()]->Next(count, out, &fetched);
        for (ULONG i = 0; i < fetched; ++i)
          CoTaskMemFree(out[i].ptd);
      }
      break;
    case 5:
      if (!enums.empty()) {
        IEnumFORMATETC* e = enums[in.Byte() % enums.size()];
        switch (in.Byte() % 3) {
        case 0:
          e->Skip(in.Byte() % 8);
          break;
        case 1:
          e->Reset();
          break;
        default: {
          IEnumFORMATETC* clone = nullptr;
          e->Clone(&clone);
          if (clone != nullptr && enums.size() < 8)
            enums.push_back(clone);
          else if (clone != nullptr)
            clone->Release();
        }
        }
      }
      break;
    case 6: { // read through the clipboard
      Win32DataObjectClipboard clipboard(data);
      const std::string name = in.Text();
      clipboard.IsFormatAvailable(name.c_str());
      std::unique_ptr<Core::IConstBuffer> buffer(clipboard.GetData(name.c_str()));
      if (buffer && buffer->GetSize() > 0)
        (void)static_cast<const std::uint8_t*>(buffer->GetData())[buffer->GetSize() - 1];
      break;
    }
    case 7: { // write through the clipboard
      Win32DataObjectClipboard clipboard(data);
      const std::string name = in.Text();
      const std::string bytes = in.Text();
      clipboard.SetData(bytes.data(), std::int32_t(bytes.size()), name.c_str());
      break;
    }
    case 8: { // the names, as a drop target lists them
      Win32DataObjectClipboard clipboard(data);
      std::unique_ptr<Containers::IConstValueIterator<const char*>> it(clipboard.CreateFormatsIterator());
      int steps = 0;
      for (it->First(); !it->IsEnd() && steps < 64; it->Next(), ++steps)
        (void)it->GetValue();
      break;
    }
    default: {
      FORMATETC out;
      const FORMATETC f = Format(in);
      data->GetCanonicalFormatEtc(&f, &out);
      data->GetDataHere(&f, nullptr);
      break;
    }
    }
  }
  for (IEnumFORMATETC* e : enums)
    e->Release();
  data->Release();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t blocks = GlobalBlockCount();
  CReader in(data, size);
  Run(in);
  if (GlobalBlockCount() != blocks)
    std::abort(); // a medium outlived its object
  return 0;
}
