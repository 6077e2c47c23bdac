// The native controls a skin binds to a parameter: SYSTEM_PARAM_CHECKBOX
// and SYSTEM_PARAM_DROPDOWN_LIST. Each takes the cell of a widget element,
// reads the parameter control attributes onto its control (positions,
// response curve, reverse, zoom and offset, fine ratio), connects the
// control to "param_id" when the model links and opens its window in the
// current window when the skin shows. The list's item texts come from its
// text viewer on the same parameter, in the element's value format, and it
// draws them in the style scope's font; the check box keeps its own font.

#include <cmath>
#include <string>

#include "Wicker/AppEngine/AddOwnedObject.h"
#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/CObjectFinder.h"
#include "Wicker/AppEngine/CSkinUIElementsHandler.h"
#include "Wicker/AppEngine/ISkinUI.h"
#include "Wicker/AppEngine/ISkinWidgetOpenList.h"
#include "Wicker/AppEngine/ScopeFont.h"
#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysParamCheckBox.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysParamDropDownList.h"
#include "Wicker/GUI/Widgets/CPanelWidget.h"
#include "Wicker/Layout/CGroupLayoutCell.h"

namespace Wicker::AppEngine {

namespace {

/// Connects a control to its parameter once the model's objects exist; an
/// unknown id is reported by the finder and leaves the control unbound.
class CConnectParamControl : public Core::TIReturnCommand<bool> {
public:
  CConnectParamControl(DataModel::Controls::CParamControl& control, const char* id, const CObjectFinder* finder,
                       ISkinModel& model)
      : mControl(control), mId(id), mFinder(finder), mModel(model) {}
  bool Execute() override {
    auto* param = mFinder->Find<DataModel::ICaptureParam>(mId.c_str(), true);
    if (param == nullptr)
      return false;
    mControl.Connect(param);
    // The model disconnects it before its parameters go.
    mModel.AddDisconnectable(&mControl, false);
    return true;
  }

private:
  DataModel::Controls::CParamControl& mControl;
  std::string mId;
  const CObjectFinder* mFinder;
  ISkinModel& mModel;
};

/// Makes the control's window in its host panel, which the open list
/// opened just before at the cell's place; the control fills it.
class COpenControlCommand : public Core::TIReturnCommand<bool> {
public:
  COpenControlCommand(GUI::CWidget* widget, GUI::Widgets::CPanelWidget* host, Core::C2DSize keep)
      : mWidget(widget), mHost(host), mKeep(keep) {}
  bool Execute() override {
    if (mWidget->HasHandle())
      return true;
    if (!mHost->HasHandle())
      return false;
    // An axis the control keeps stays its own pixels (the cell holds them
    // rounded to whole units, so it may be a pixel larger).
    const Core::C2DSize panel = mHost->GetSize();
    mWidget->SetPosition(Core::C2DPoint(0, 0));
    mWidget->SetSize(Core::C2DSize(mKeep.GetWidth() >= 0 ? mKeep.GetWidth() : panel.GetWidth(),
                                   mKeep.GetHeight() >= 0 ? mKeep.GetHeight() : panel.GetHeight()));
    return mWidget->CreateNativeWindow(mHost);
  }

private:
  GUI::CWidget* mWidget;
  GUI::Widgets::CPanelWidget* mHost;
  Core::C2DSize mKeep;
};

} // namespace

bool CSkinUIElementsHandler::OnSystemParamCheckBox(const TAttributes& attributes) {
  if (mModelFactory.IsDryBuild())
    return OnWidget(attributes);
  auto* box = new DataModel::GUIWidgets::CGUISysParamCheckBox;
  if (AttributeEquals(attributes, "button_style", "true"))
    box->SetPushLike(true);
  // An unsized check box keeps its pixel size at any scale: its units are
  // its pixels over the scale, and it keeps those pixels on an unsized axis.
  const double scale = GetPixelScale() > 0.0 ? GetPixelScale() : 1.0;
  const Core::C2DSize initial = box->GetSize();
  const Core::C2DSize keep(attributes.GetValue("width") == nullptr ? initial.GetWidth() : -1,
                           attributes.GetValue("height") == nullptr ? initial.GetHeight() : -1);
  return AddSystemParamControl(attributes, box, box->GetControl(), initial.GetWidth() / scale,
                               initial.GetHeight() / scale, keep);
}

bool CSkinUIElementsHandler::OnSystemParamDropDownList(const TAttributes& attributes) {
  if (mModelFactory.IsDryBuild())
    return OnWidget(attributes);
  auto* list = new DataModel::GUIWidgets::CGUISysParamDropDownList;
  if (const char* id = attributes.GetValue("param_id"); id != nullptr && *id != 0)
    BindTextViewer(list->GetTextViewer(), attributes);
  bool result = ReadTextViewerFormat(list->GetTextViewer().GetViewer().GetTextConverter(), attributes);
  result = AddSystemParamControl(attributes, list, list->GetControl(), list->GetSize().GetWidth(),
                                 list->GetSize().GetHeight()) &&
           result;
  // The element's own scope is open now; the window, made when the skin
  // shows, takes the font.
  list->SetFont(ScopeFont(GetCurrentFont()));
  return result;
}

bool CSkinUIElementsHandler::AddSystemParamControl(const TAttributes& attributes, GUI::CWidget* widget,
                                                   DataModel::Controls::CParamControl& control, double width,
                                                   double height, Core::C2DSize keepPixels) {
  bool result = AddSystemControl(attributes, widget, width, height, keepPixels);
  result = ReadParamControlAttributes(control, attributes, nullptr) && result;
  if (const char* id = attributes.GetValue("param_id"); id != nullptr && *id != 0)
    mModelFactory.QueueLinkCommand(
        new CConnectParamControl(control, id, mModelFactory.GetFinder(), mModelFactory.GetTargetModel()));
  return result;
}

bool CSkinUIElementsHandler::AddSystemControl(const TAttributes& attributes, GUI::CWidget* widget, double width,
                                              double height, Core::C2DSize keepPixels) {
  // The cell is the element's own size, else the control's initial one.
  const bool unsized = attributes.GetValue("width") == nullptr || attributes.GetValue("height") == nullptr;
  Containers::CNamedAttributes sized;
  if (unsized) {
    sized = attributes;
    if (attributes.GetValue("width") == nullptr)
      sized.SetAttribute("width", std::to_string(std::lround(width)).c_str());
    if (attributes.GetValue("height") == nullptr)
      sized.SetAttribute("height", std::to_string(std::lround(height)).c_str());
  }
  // The enclosing level's open list, which shows the control with it.
  ISkinWidgetOpenList* list = GetCurrentOpenList();
  const bool result = OnWidget(unsized ? static_cast<const TAttributes&>(sized) : attributes);
  // A control's window needs a parent widget: a panel of the toolkit at
  // the cell's place. The model destroys the newest first: the panel is
  // handed over before the control, so it goes after it.
  Layout::IGroupLayoutCell* cell = GetCurrentLayout();
  GUI::Widgets::CPanelWidget* host = nullptr;
  if (list != nullptr && cell != nullptr && GetCurrentParent().window != nullptr) {
    host = new GUI::Widgets::CPanelWidget;
    AddOwnedObject(mModelFactory.GetTargetModel(), host);
  }
  AddOwnedObject(mModelFactory.GetTargetModel(), widget);
  if (host != nullptr) {
    QueueWidgetOpen(host, cell);
    list->AddCommand(new COpenControlCommand(widget, host, keepPixels), true);
  }
  mSkinUI->RegisterElementWidget(attributes.GetValue("id"), widget);
  return result;
}

} // namespace Wicker::AppEngine
