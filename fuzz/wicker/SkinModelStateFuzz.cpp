// A skin model's "state" comes back from presets and host chunks. The input
// is parsed as an XML document (the first byte chooses a partial or complete
// stream) and read by a model holding a parameter, a string, a collection
// with items and a group of two members, all persistent; the model is then
// used and its state written again.

#include "FuzzXmlInput.h"
#include "Wicker/AppEngine/CSkinCollection.h"
#include "Wicker/AppEngine/CSkinModel.h"
#include "Wicker/AppEngine/SkinLimits.h"
#include "Wicker/DataModel/CObjectsGroup.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/DataModel/Objects/CCaptureString.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

using namespace Wicker;

namespace {

// Items that only hold their slot.
class CItems : public AppEngine::ISkinCollectionItemFactory {
  struct CItem : AppEngine::ISkinCollectionItem {
    void Disconnect() override {}
  };

public:
  int GetCount() const override { return static_cast<int>(mItems.size()); }
  void BeginResize(int) override {}
  bool CreateItem(int, const Containers::IConstNamedAttributes&) override {
    mItems.push_back(std::make_unique<CItem>());
    return true;
  }
  bool CreateCheckItem(int index, const Containers::IConstNamedAttributes& a) override { return CreateItem(index, a); }
  void DestroyItem(int index) override {
    if (index >= 0 && index < GetCount())
      mItems.resize(static_cast<std::size_t>(index));
  }
  AppEngine::ISkinCollectionItem* GetItem(int index) override {
    return index >= 0 && index < GetCount() ? mItems[static_cast<std::size_t>(index)].get() : nullptr;
  }
  void EndResize(int) override {}

private:
  std::vector<std::unique_ptr<CItem>> mItems;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CFuzzXmlInput input;
  if (!input.Parse(data, size))
    return 0;
  AppEngine::CSkinModel model(nullptr, nullptr, nullptr, nullptr);
  auto* gain = new DataModel::Objects::CCaptureParam;
  gain->GetEditableInfo().SetMax(10);
  auto* title = new DataModel::Objects::CCaptureString;
  auto* inner = new DataModel::Objects::CCaptureParam;
  auto* voices = new AppEngine::CSkinCollection("voices");
  voices->SetItemFactory(new CItems);
  auto* group = new DataModel::CObjectsGroup;
  model.AddParam("gain", gain, nullptr, true);
  model.AddString("title", static_cast<DataModel::ICaptureString*>(title), nullptr, true);
  model.AddParam("inner", inner, nullptr, true);
  model.AddCollection("voices", static_cast<DataModel::ICollection*>(voices), nullptr, true);
  group->AddObject("inner", model.GetObjects().FindObject("inner"));
  group->AddObject("gain", model.GetObjects().FindObject("gain"));
  model.AddObjectsGroup("group", group, nullptr, true);
  for (const char* id : {"gain", "title", "voices", "group"})
    model.AddPersistentObject(id, nullptr, true);
  model.SetEnabled(true);

  model.DeSerialize(&input.Xml());

  static_cast<void>(gain->GetValue() + inner->GetValue());
  static_cast<void>(std::strlen(title->GetValue() != nullptr ? title->GetValue() : ""));
  if (voices->GetCount() < 0 || voices->GetCount() > AppEngine::kMaxCollectionCount)
    __builtin_trap();
  Serialization::CXmlDataObject out("Root");
  model.Serialize(&out);
  return 0;
}
