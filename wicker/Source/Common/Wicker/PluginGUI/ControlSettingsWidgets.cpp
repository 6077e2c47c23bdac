/*
 * Builds the label, check box, edit box and curve list controls and keeps them in one owning list.
 * Each maker prepares its widget and hands it to Keep, which places it, creates its native window
 * and stores it; work that needs the finished control follows only when Keep succeeded. The
 * pointers handed out are borrowed and end with Clear or the destructor.
 */
#include "Wicker/PluginGUI/ControlSettingsWidgets.h"

#include "Wicker/Graphics/CFont.h"
#include "Wicker/Graphics/CTextDrawer.h"
#include "Wicker/PluginGUI/MidiLearnCurveNames.h"

#include <platform/gui/controls/Button.h>

namespace Wicker::Audio::Plugin {

using namespace DataModel::GUIWidgets;

template <class T>
T* CControlWidgets::Keep(std::unique_ptr<T> widget, GUI::IWidget* parent, int x, int y, int w, int h) {
  widget->SetPosition(Core::C2DPoint(x, y));
  widget->SetSize(Core::C2DSize(w, h));
  // On failure the unique_ptr goes out of scope here and deletes the widget, so the list holds
  // only widgets whose window was created.
  if (parent == nullptr || !widget->CreateNativeWindow(parent))
    return nullptr;
  T* made = widget.get();
  mWidgets.push_back(std::move(widget));
  return made;
}

GUI::Widgets::CTextWidget* CControlWidgets::Label(GUI::IWidget* parent, const char* text, int x, int y, int w, int h,
                                                  ELabelStyle style) {
  auto label = std::make_unique<GUI::Widgets::CTextWidget>();
  label->SetText(text);
  // Both special styles get weight 700 and only kBoldItalic adds the slant. If the label's
  // graphics is no CTextDrawer, the label is still made, with its font untouched.
  if (style != kNormal)
    if (auto* drawer = dynamic_cast<Graphics::CTextDrawer*>(label->GetGraphics())) {
      Graphics::CFont font;
      font.CopyFrom(Graphics::GetDefaultFont());
      font.GetDescription()->SetWeight(700);
      font.GetDescription()->SetItalic(style == kBoldItalic);
      drawer->SetFont(font);
    }
  return Keep(std::move(label), parent, x, y, w, h);
}

CGUISysParamCheckBox* CControlWidgets::Check(GUI::IWidget* parent, DataModel::ICaptureParam* param, int x, int y, int w,
                                             int h, const char* text, bool pushLike) {
  auto box = std::make_unique<CGUISysParamCheckBox>(param);
  box->SetPushLike(pushLike);
  CGUISysParamCheckBox* made = Keep(std::move(box), parent, x, y, w, h);
  if (made != nullptr && text != nullptr && made->GetButton() != nullptr)
    made->GetButton()->setText(text);
  if (made != nullptr)
    made->InvalidateAll();
  return made;
}

CGUISysParamTextEditBox* CControlWidgets::Edit(GUI::IWidget* parent, DataModel::ICaptureParam* param, int x, int y,
                                               int w, int h) {
  CGUISysParamTextEditBox* made = Keep(std::make_unique<CGUISysParamTextEditBox>(param), parent, x, y, w, h);
  if (made != nullptr)
    made->InvalidateAll();
  return made;
}

CGUISysParamDropDownList* CControlWidgets::CurveList(GUI::IWidget* parent, DataModel::ICaptureParam* param, bool output,
                                                     int x, int y, int w, int h) {
  CGUISysParamDropDownList* made = Keep(std::make_unique<CGUISysParamDropDownList>(param, false), parent, x, y, w, h);
  if (made == nullptr)
    return nullptr;
  // Items are added in code order because the item's position is the curve code; sorting or
  // skipping one would select wrong curves. The selection is refreshed afterwards, once the items
  // exist.
  for (int item = 0; item < kMIDICurveCount; ++item)
    made->AddString(MIDICurveItemName(output, item));
  made->RefreshSelection();
  return made;
}

void CControlWidgets::Clear() {
  // Popping from the back fixes the deletion order, which vector::clear does not promise.
  while (!mWidgets.empty())
    mWidgets.pop_back();
}

} // namespace Wicker::Audio::Plugin
