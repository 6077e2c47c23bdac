// SKARN_WIDGET in the build pass: a light widget that runs the nested skin
// named by "src" (a file) or "innerSKARN" (markup), loaded when the skin
// opens, reloaded when the model's "<id>.src" or "<id>.innerSKARN" changes;
// "<id>.loaded" tells whether it is open; with persistent="true",
// "<id>.persistent_data" carries its source and its values with the skin
// that shows it.
#include <memory>
#include <string>

#include "Wicker/AppEngine/AddOwnedObject.h"
#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/AttributeVocabularies.h"
#include "Wicker/AppEngine/CGUISkinData.h"
#include "Wicker/AppEngine/CGUISubSkinLightWidget.h"
#include "Wicker/AppEngine/CModelBoundOpenCommand.h"
#include "Wicker/AppEngine/CSkinParserImportContext.h"
#include "Wicker/AppEngine/CSkinUIElementsHandler.h"
#include "Wicker/AppEngine/ISkinModel.h"
#include "Wicker/AppEngine/ISkinUI.h"
#include "Wicker/AppEngine/SkinPaths.h"
#include "Wicker/AppEngine/CSubSkinPersistentData.h"
#include "Wicker/DataModel/TCaptureValueWrapper.h"
#include "Wicker/Serialization/CMemDataObject.h"

namespace Wicker::AppEngine {

namespace {

bool HasText(const char* value) {
  return value != nullptr && *value != 0;
}

int SizeAttribute(const Containers::IConstNamedAttributes& attributes, const char* name) {
  const char* text = attributes.GetValue(name);
  if (text == nullptr || std::string(text).find('%') != std::string::npos)
    return -1;
  return CSkinUIElementsHandler::GetExtentAttribute(attributes, name, -1);
}

/// One source of a nested skin as a string of the model: reading gives the
/// source text when it is the current one (else empty), writing sets it.
class CSubSkinSource {
public:
  CSubSkinSource(CGUISubSkinLightWidget* widget, int index) : mWidget(widget), mIndex(index) {}
  const char* GetText() const {
    mText = mWidget->GetSourceIndex() == mIndex ? mWidget->GetSourceText() : std::string();
    return mText.c_str();
  }
  void SetText(const char* text) { mWidget->SetSource(text, mIndex, nullptr); }

private:
  CGUISubSkinLightWidget* mWidget;
  int mIndex;
  mutable std::string mText;
};

using TSourceString = DataModel::TCaptureValueWrapper<CSubSkinSource, DataModel::Objects::IConstStringInfo,
                                                      DataModel::Objects::CStringInfo, const char*, const char*>;

/// The nested skin as its persistent data sees it. A state given before
/// the nested skin has loaded (the showing skin's values are restored
/// before its nested skins load) waits for the load and is then applied;
/// until then it is also what the state reads.
class CSubSkinStateSource : public ISubSkinWidget, public Core::IDisconnect {
public:
  explicit CSubSkinStateSource(CGUISubSkinLightWidget* widget) : mWidget(widget) {
    for (int index : {CGUISubSkinLightWidget::kFile, CGUISubSkinLightWidget::kInline})
      mWidget->GetSourceChangedEvent(index)->AddListener(&mSourceRelay);
    mWidget->GetSkinData().GetModel().GetStateChangedEvent()->AddListener(&mModelRelay);
    mWidget->GetSkinOpenedChangedEvent()->AddListener(&mOpenedRelay);
  }
  ~CSubSkinStateSource() override { Disconnect(); }
  CSubSkinStateSource(const CSubSkinStateSource&) = delete;
  CSubSkinStateSource& operator=(const CSubSkinStateSource&) = delete;

  int GetSourceType() const override { return mPending ? mPendingType : mWidget->GetSourceIndex(); }
  const char* GetSource() const override {
    return mPending ? mPendingSource.c_str() : mWidget->GetSourceText().c_str();
  }
  bool StoreModelState(CModelState& state) override {
    if (mPending) {
      state = *mPending;
      return true;
    }
    return mWidget != nullptr && mWidget->WriteState(state);
  }
  bool LoadSource(int type, const char* source, const CModelState& state) override {
    if (mWidget == nullptr)
      return false;
    if (!mWidget->IsLoaded()) {
      mPendingType = type;
      mPendingSource = source != nullptr ? source : "";
      mPending = std::make_unique<CModelState>(state);
      return true;
    }
    mWidget->SetSource(source, type, &state);
    return true;
  }
  Core::IEventProvider* GetModelChangedEvent() override { return &mModelChanged; }
  Core::IEventProvider* GetSourceChangedEvent() override { return &mSourceChanged; }

  void Disconnect() override {
    if (mWidget == nullptr)
      return;
    for (int index : {CGUISubSkinLightWidget::kFile, CGUISubSkinLightWidget::kInline})
      mWidget->GetSourceChangedEvent(index)->RemoveListener(&mSourceRelay);
    mWidget->GetSkinData().GetModel().GetStateChangedEvent()->RemoveListener(&mModelRelay);
    mWidget->GetSkinOpenedChangedEvent()->RemoveListener(&mOpenedRelay);
    mWidget = nullptr;
  }

private:
  void OnSourceChanged() { mSourceChanged.Notify(); }
  void OnModelChanged() { mModelChanged.Notify(); }
  void OnOpenedChanged() {
    if (!mPending || mWidget == nullptr || !mWidget->IsLoaded())
      return;
    // The same source takes the values into the running nested model;
    // another one loads with them.
    const std::unique_ptr<CModelState> state = std::move(mPending);
    mWidget->SetSource(mPendingSource.c_str(), mPendingType, state.get());
  }

  CGUISubSkinLightWidget* mWidget;
  int mPendingType = CGUISubSkinLightWidget::kFile;
  std::string mPendingSource;
  std::unique_ptr<CModelState> mPending;
  Core::CEventProvider mModelChanged;
  Core::CEventProvider mSourceChanged;
  Core::TCommand<CSubSkinStateSource> mSourceRelay{this, &CSubSkinStateSource::OnSourceChanged};
  Core::TCommand<CSubSkinStateSource> mModelRelay{this, &CSubSkinStateSource::OnModelChanged};
  Core::TCommand<CSubSkinStateSource> mOpenedRelay{this, &CSubSkinStateSource::OnOpenedChanged};
};

/// The nested skin's load once the showing skin opens.
class CLoadSubSkinCommand : public ISkinWidgetOpenList::TCommand {
public:
  explicit CLoadSubSkinCommand(CGUISubSkinLightWidget* widget) : mWidget(widget) {}
  bool Execute() override { return mWidget->LoadIfNotLoaded(); }

private:
  CGUISubSkinLightWidget* mWidget;
};

} // namespace

bool CSkinUIElementsHandler::PublishSubSkinSource(CGUISubSkinLightWidget& widget, const std::string& name, int index,
                                                  const char* id) {
  if (!mModelFactory.IsWanted(name.c_str()))
    return true;
  ISkinModel& model = mModelFactory.GetTargetModel();
  auto* source = new CSubSkinSource(&widget, index);
  AddOwnedObject(model, source);
  auto* text = new TSourceString(source, &CSubSkinSource::GetText, &CSubSkinSource::SetText, nullptr, nullptr);
  text->GetEditableInfo().SetName(id);
  return model.AddString(name.c_str(), static_cast<DataModel::ICaptureString*>(text), &mModelFactory.GetRequiredIds(),
                         true);
}

bool CSkinUIElementsHandler::PublishSubSkinPersistentData(CGUISubSkinLightWidget& widget, const std::string& name,
                                                          const TAttributes& attributes) {
  // Made whether or not the skin refers to it: it is what keeps the nested
  // skin's state with this skin's. The skin refers to it from now on, so
  // that the model takes it and keeps it with the persistent objects.
  mModelFactory.GetRequiredIds().AddId(name.c_str());
  ISkinModel& model = mModelFactory.GetTargetModel();
  auto* source = new CSubSkinStateSource(&widget);
  AddOwnedObject(model, source);
  auto* data = new CSubSkinPersistentWrapper(source);
  const bool read = mModelFactory.ReadObjectInfo(data->GetEditableInfo(), attributes, nullptr);
  const bool added = model.AddCustomProperty(name.c_str(), static_cast<DataModel::ICaptureCustomProperty*>(data),
                                             &mModelFactory.GetRequiredIds(), true);
  // Disconnected before anything is destroyed: the data first (it listens
  // to the source), then the source (it listens to the widget).
  model.AddDisconnectable(data, false);
  model.AddDisconnectable(source, false);
  if (added)
    mModelFactory.ApplyPersistenceFlags(name.c_str(), attributes);
  return read && added;
}

bool CSkinUIElementsHandler::OnSubSkinWidget(const TAttributes& attributes) {
  // Only a skin that runs in a skin widget has the runtime record a nested
  // skin hangs off; elsewhere (a dry build, a bare skin UI) the element is
  // the plain widget it stands in for.
  auto* record = dynamic_cast<CGUISkinData*>(mSkinUI);
  if (record == nullptr || mModelFactory.IsDryBuild())
    return OnWidget(attributes);
  bool result = StartElementScope(attributes);
  // What the nested skin may have of this parser, as it is at the element;
  // the widget keeps the context, this handler lets go of it.
  std::shared_ptr<const CSkinParser::CImportContext> imports =
      mParser->CreateImportContext(ReadImportFlags(attributes));
  auto* widget = new CGUISubSkinLightWidget(*record, mResources, MakeContextSnapshot(), imports);
  imports.reset();
  // The element's widget step: the nested skin's widget is the light widget
  // a WIDGET places. When it fails the widget stays where it was placed, but
  // nothing else is made: no source, no exposure, no load.
  const int width = SizeAttribute(attributes, "width");
  const int height = SizeAttribute(attributes, "height");
  result = AddLightWidget(widget, attributes, false, width, height, width < 0, height < 0, true, true) && result;
  if (!result)
    return false;
  widget->SetSkinFolder(GetElementFolder());
  widget->SetRootPath(attributes.GetValue("root_path"));
  const char* src = attributes.GetValue("src");
  const char* inner = attributes.GetValue("innerSKARN");
  if (HasText(src)) {
    widget->SetInitialSource(src, CGUISubSkinLightWidget::kFile);
    widget->SetFallbackSource(src);
  } else if (HasText(inner)) {
    widget->SetInitialSource(inner, CGUISubSkinLightWidget::kInline);
  }
  if (const char* id = attributes.GetValue("id"); HasText(id)) {
    result = PublishSubSkinSource(*widget, std::string(id) + ".src", CGUISubSkinLightWidget::kFile, id) && result;
    result =
        PublishSubSkinSource(*widget, std::string(id) + ".innerSKARN", CGUISubSkinLightWidget::kInline, id) && result;
    // Whether the nested skin is open now (it loads after this one opens).
    result =
        PublishValue(
            std::string(id) + ".loaded", "sub_skin", "loaded", [widget] { return widget->IsSkinOpened() ? 1.0 : 0.0; },
            nullptr, 0, 1, nullptr, 0.0, widget->GetSkinOpenedChangedEvent()) &&
        result;
    if (AttributeEquals(attributes, "persistent", "true"))
      result = PublishSubSkinPersistentData(*widget, std::string(id) + ".persistent_data", attributes) && result;
  }
  if (ISkinWidgetOpenList* list = GetCurrentOpenList())
    QueueModelBoundOpenCommand(*list, OpenCommandsModel(), new CLoadSubSkinCommand(widget));
  return result;
}

} // namespace Wicker::AppEngine
