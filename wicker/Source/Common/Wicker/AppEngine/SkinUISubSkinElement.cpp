// SKARN_WIDGET in the build pass: a light widget that runs the nested skin
// named by "src" (a file) or "innerSKARN" (markup), loaded when the skin
// opens, reloaded when the model's "<id>.src" or "<id>.innerSKARN" changes;
// "<id>.loaded" tells whether it is open.
#include <memory>
#include <string>

#include "Wicker/AppEngine/AddOwnedObject.h"
#include "Wicker/AppEngine/AttributeVocabularies.h"
#include "Wicker/AppEngine/CGUISkinData.h"
#include "Wicker/AppEngine/CGUISubSkinLightWidget.h"
#include "Wicker/AppEngine/CModelBoundOpenCommand.h"
#include "Wicker/AppEngine/CSkinParserImportContext.h"
#include "Wicker/AppEngine/CSkinUIElementsHandler.h"
#include "Wicker/AppEngine/ISkinModel.h"
#include "Wicker/AppEngine/ISkinUI.h"
#include "Wicker/AppEngine/SkinPaths.h"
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
  const int width = SizeAttribute(attributes, "width");
  const int height = SizeAttribute(attributes, "height");
  result = AddLightWidget(widget, attributes, false, width, height, width < 0, height < 0, true, true) && result;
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
  }
  if (ISkinWidgetOpenList* list = GetCurrentOpenList())
    QueueModelBoundOpenCommand(*list, OpenCommandsModel(), new CLoadSubSkinCommand(widget));
  return result;
}

} // namespace Wicker::AppEngine
