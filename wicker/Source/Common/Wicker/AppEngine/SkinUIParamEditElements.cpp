// PARAM_TEXT_EDIT_BOX: the native edit box of a parameter's text, committed
// by Enter or by losing the focus. TOOLTIP and PARAM_TOOLTIP: a native tip
// over the element that holds them (a fixed text, a string's text or a
// parameter's value text); they take no place in the layout. The gestures
// of the skin's controls counted as the skin's.

#include <functional>
#include <string>
#include <utility>

#include "Wicker/AppEngine/AddOwnedObject.h"
#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/CModelBoundOpenCommand.h"
#include "Wicker/AppEngine/CSkinUIElementsHandler.h"
#include "Wicker/AppEngine/ISkinModel.h"
#include "Wicker/AppEngine/ISkinUI.h"
#include "Wicker/AppEngine/NativeCellPlacement.h"
#include "Wicker/AppEngine/TConnectCommand.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysParamTextEditBox.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysParamTooltip.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysStringTooltip.h"
#include "Wicker/GUI/CLightWidget.h"
#include "Wicker/GUI/Widgets/CPanelWidget.h"
#include "Wicker/GUI/Widgets/CTooltip.h"
#include "Wicker/Layout/ILayoutCell.h"

namespace Wicker::AppEngine {

namespace {

namespace GW = DataModel::GUIWidgets;

/// Runs a function when the model disconnects its objects.
class CRunOnDisconnect : public Core::IDisconnect {
public:
  explicit CRunOnDisconnect(std::function<void()> run) : mRun(std::move(run)) {}
  void Disconnect() override {
    // Once: the model may disconnect again as a collection item goes.
    if (mRun) {
      auto run = std::move(mRun);
      mRun = nullptr;
      run();
    }
  }

private:
  std::function<void()> mRun;
};

/// Opens a tooltip over its target once the target's window exists: a
/// light widget through its host, else a native widget.
class COpenTooltipCommand : public Core::TIReturnCommand<bool> {
public:
  COpenTooltipCommand(GUI::Widgets::CTooltipBase* tooltip, GUI::CLightWidget* light, GUI::IWidget* native)
      : mTooltip(tooltip), mLight(light), mNative(native) {}
  bool Execute() override {
    if (mTooltip->GetTip() != nullptr)
      return true;
    if (mLight != nullptr)
      return mTooltip->CreateInParentObject(mLight);
    return mTooltip->CreateNativeWindow(mNative);
  }

private:
  GUI::Widgets::CTooltipBase* mTooltip;
  GUI::CLightWidget* mLight;
  GUI::IWidget* mNative;
};

/// Places a control's panel at its cell (laid out by now), then makes the
/// control's window in it, filling it.
class COpenInPanelCommand : public Core::TIReturnCommand<bool> {
public:
  COpenInPanelCommand(GUI::CWidget* control, GUI::Widgets::CPanelWidget* host, Layout::ILayoutCell* cell)
      : mControl(control), mHost(host), mCell(cell) {}
  bool Execute() override {
    if (mControl->HasHandle())
      return true;
    if (!mHost->HasHandle())
      return false;
    if (mCell != nullptr) {
      mHost->SetPosition(CellPixelPosition(*mCell));
      mHost->SetSize(CellPixelSize(*mCell));
    }
    mControl->SetPosition(Core::C2DPoint(0, 0));
    mControl->SetSize(mHost->GetSize());
    return mControl->CreateNativeWindow(mHost);
  }

private:
  GUI::CWidget* mControl;
  GUI::Widgets::CPanelWidget* mHost;
  Layout::ILayoutCell* mCell;
};

/// "tip_style": exactly "balloon" gives the balloon (1), else the rectangle.
int ReadTipStyle(const Containers::IConstNamedAttributes& attributes) {
  return AttributeEquals(attributes, "tip_style", "balloon") ? 1 : 0;
}

} // namespace

void CSkinUIElementsHandler::AddEditAndTooltipRows(std::vector<SRow>& rows) {
  using H = CSkinUIElementsHandler;
  rows.push_back({"PARAM_TEXT_EDIT_BOX", &H::StartParamTextEditBox, &H::EndWidget});
  rows.push_back({"TOOLTIP", &H::StartTooltip, &H::EndTrue});
  rows.push_back({"PARAM_TOOLTIP", &H::StartParamTooltip, &H::EndTrue});
  rows.push_back({"IMAGE_GROUP_BOX", &H::StartImageGroupBox, &H::EndWidget});
}

void CSkinUIElementsHandler::AddChildCapture(Core::IConstCapture& capture) {
  ISkinUI* ui = mSkinUI;
  Core::IConstCapture* c = &capture;
  ui->AddChildCapture(c);
  // The skin's own model: its disconnect comes before the controls go.
  OpenCommandsModel().AddDisconnectable(new CRunOnDisconnect([ui, c] { ui->RemoveChildCapture(c); }), true);
}

bool CSkinUIElementsHandler::StartParamTextEditBox(const TAttributes& attributes) {
  if (mModelFactory.IsDryBuild())
    return OnWidget(attributes);
  bool result = StartElementScope(attributes);
  auto* box = new GW::CGUISysParamTextEditBox;
  DataModel::Controls::CParamTextControl& control = box->GetParamTextControl();
  using TConnect = TConnectCommand<DataModel::Controls::CParamTextControl, DataModel::ICaptureParam>;
  mModelFactory.QueueLinkCommand(new TConnect(mModelFactory.GetFinder(), &control,
                                              &DataModel::Controls::CParamTextControl::Connect,
                                              attributes.GetValue("param_id")));
  // Disconnected as a whole, so it lets go of the parameter's gesture
  // events too before the parameter goes.
  mModelFactory.GetTargetModel().AddDisconnectable(&control, false);
  result = ReadTextViewerFormat(control.GetTextConverter(), attributes) && result;
  result = ReadEditBoxAttributes(*box, attributes) && result;
  AddChildCapture(control);
  // The model destroys it with the skin, after disconnecting its control,
  // and before the panel it lives in (handed over first).
  AddOwnedObject(mModelFactory.GetTargetModel(), box);
  return result;
}

bool CSkinUIElementsHandler::PlaceNativeControl(GUI::CWidget* control, const TAttributes& attributes, int width,
                                                int height) {
  // The panel's opening is queued while the enclosing level is current, so
  // it goes above that level's last native widget, as any widget's would.
  GUI::Widgets::CPanelWidget* host = nullptr;
  if (!mModelFactory.IsDryBuild() && GetCurrentOpenList() != nullptr && GetCurrentParent().window != nullptr) {
    host = new GUI::Widgets::CPanelWidget;
    AddOwnedObject(mModelFactory.GetTargetModel(), host);
    QueueWidgetOpen(host, nullptr);
  }
  const bool placed = PlaceNativeWidget(control, attributes, width, height, false, false, true, false);
  mSkinUI->RegisterElementWidget(attributes.GetValue("id"), control);
  if (host != nullptr)
    QueueModelBoundOpenCommand(*GetCurrentOpenList(), OpenCommandsModel(),
                               new COpenInPanelCommand(control, host, GetCurrentLayout()));
  return placed;
}

bool CSkinUIElementsHandler::StartTooltip(const TAttributes& attributes) {
  if (mModelFactory.IsDryBuild())
    return true;
  const int style = ReadTipStyle(attributes);
  GUI::Widgets::CTooltipBase* tooltip = nullptr;
  if (attributes.GetValue("string_id") != nullptr) {
    // The string's text; a "text" beside it is not read.
    auto* tip = new GW::CGUISysStringTooltip(nullptr, style);
    using TConnect = TConnectCommand<DataModel::Controls::CStringViewer, DataModel::IConstCaptureString>;
    mModelFactory.QueueLinkCommand(new TConnect(mModelFactory.GetFinder(), &tip->GetViewer(),
                                                &DataModel::Controls::CStringViewer::Connect,
                                                attributes.GetValue("string_id")));
    mModelFactory.GetTargetModel().AddDisconnectable(&tip->GetViewer(), false);
    AddOwnedObject(mModelFactory.GetTargetModel(), tip);
    tooltip = tip;
  } else {
    auto* tip = new GUI::Widgets::CTooltip(style);
    const char* text = attributes.GetValue("text");
    tip->SetText(text != nullptr ? text : "");
    AddOwnedObject(mModelFactory.GetTargetModel(), tip);
    tooltip = tip;
  }
  return AttachChildToOwner(tooltip, attributes);
}

bool CSkinUIElementsHandler::StartParamTooltip(const TAttributes& attributes) {
  if (mModelFactory.IsDryBuild())
    return true;
  auto* tip = new GW::CGUISysParamTooltip(nullptr, ReadTipStyle(attributes));
  AddOwnedObject(mModelFactory.GetTargetModel(), tip);
  BindTextViewer(tip->GetViewer(), attributes);
  // An invalid format is a warning of the reader; the tooltip stays.
  ReadTextViewerFormat(tip->GetViewer().GetViewer().GetTextConverter(), attributes);
  return AttachChildToOwner(tip, attributes);
}

bool CSkinUIElementsHandler::AttachChildToOwner(GUI::Widgets::CTooltipBase* tooltip, const TAttributes& attributes) {
  ReadTooltipAttributes(*tooltip, attributes);
  // The tip follows its widget's messages: it lets go before the widget can.
  CloseOnDisconnect([tooltip] { tooltip->Detach(); });
  const SWidgetLevel parent = GetCurrentParent();
  auto* light = IsLightWidget(parent.light) ? static_cast<GUI::CLightWidget*>(parent.light) : nullptr;
  auto* native = static_cast<GUI::IWidget*>(parent.native);
  ISkinWidgetOpenList* list = GetCurrentOpenList();
  // Outside any widget (in a window's own cell, say) the tip shows nowhere.
  if (list == nullptr || (light == nullptr && native == nullptr))
    return true;
  QueueModelBoundOpenCommand(*list, OpenCommandsModel(), new COpenTooltipCommand(tooltip, light, native));
  return true;
}

} // namespace Wicker::AppEngine
