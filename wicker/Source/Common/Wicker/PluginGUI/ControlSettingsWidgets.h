#pragma once
// The native controls the MIDI settings windows are made of, placed at
// fixed positions inside a parent widget and owned by one list.

#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysParamCheckBox.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysParamDropDownList.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysParamTextEditBox.h"
#include "Wicker/GUI/Widgets/CTextWidget.h"

#include <memory>
#include <vector>

namespace Wicker::Audio::Plugin {

/// Window's thread only. Each maker creates the control's window under
/// parent at (x, y) with the size (w, h) and answers null when that fails
/// (the control is then not kept).
class CControlWidgets {
public:
  CControlWidgets() = default;
  CControlWidgets(const CControlWidgets&) = delete;
  CControlWidgets& operator=(const CControlWidgets&) = delete;
  ~CControlWidgets() { Clear(); }

  enum ELabelStyle { kNormal = 0, kBold = 1, kBoldItalic = 2 };
  /// A label in the GUI font, or its bold (weight 700) or bold italic form.
  GUI::Widgets::CTextWidget* Label(GUI::IWidget* parent, const char* text, int x, int y, int w, int h,
                                   ELabelStyle style = kNormal);
  /// A check box, or with pushLike a toggle button showing text.
  DataModel::GUIWidgets::CGUISysParamCheckBox* Check(GUI::IWidget* parent, DataModel::ICaptureParam* param, int x,
                                                     int y, int w, int h, const char* text = nullptr,
                                                     bool pushLike = false);
  /// An edit box showing the parameter's text.
  DataModel::GUIWidgets::CGUISysParamTextEditBox* Edit(GUI::IWidget* parent, DataModel::ICaptureParam* param, int x,
                                                       int y, int w, int h);
  /// The 13 curve names of the direction, item k standing for code k.
  DataModel::GUIWidgets::CGUISysParamDropDownList* CurveList(GUI::IWidget* parent, DataModel::ICaptureParam* param,
                                                             bool output, int x, int y, int w, int h);

  const std::vector<std::unique_ptr<GUI::CWidget>>& GetWidgets() const { return mWidgets; }
  /// The controls deleted, last made first.
  void Clear();

private:
  template <class T> T* Keep(std::unique_ptr<T> widget, GUI::IWidget* parent, int x, int y, int w, int h);

  std::vector<std::unique_ptr<GUI::CWidget>> mWidgets;
};

} // namespace Wicker::Audio::Plugin
