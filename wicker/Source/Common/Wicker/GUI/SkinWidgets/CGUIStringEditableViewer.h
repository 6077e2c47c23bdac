#pragma once
// A string of the skin model shown as text that the user edits: a left
// click opens a small editor over the click position (the one opened
// before goes), a right click sets the string back to its default text in
// one gesture. The editor writes the string; the widget shows it through
// its control's change event.

#include <memory>

#include "Wicker/DataModel/Controls/CStringControl.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysStringFineEditDialog.h"
#include "Wicker/GUI/CLightWidget.h"
#include "Wicker/GUI/SkinWidgets/CMouseTarget.h"
#include "Wicker/Graphics/CTextDrawer.h"

namespace Wicker::DataModel::GUIWidgets {

/// Window's thread only, as the string.
class CGUIStringEditableViewer : public GUI::CLightWidget {
public:
  /// The widget's mouse input; the widget outlives it.
  class CMouseEvents : public GUI::CMouseTarget {
  public:
    explicit CMouseEvents(CGUIStringEditableViewer& owner) : mOwner(owner) {}
    ~CMouseEvents() override;
    void OnLeftClick(GUI::IMouseEvent& e) override;
    void OnRightButtonDown(GUI::IMouseEvent& e) override;
    /// The most recent editor (its window may have closed), or null.
    CGUISysStringFineEditDialog* GetEditor() const { return mEditor.get(); }
    void CloseEditor() { mEditor.reset(); }

  private:
    void OpenEditor(Core::C2DPoint widgetPoint);

    CGUIStringEditableViewer& mOwner;
    std::unique_ptr<CGUISysStringFineEditDialog> mEditor;
  };

  /// string is not owned (null: connected later); transparent: the drawer
  /// paints no background.
  explicit CGUIStringEditableViewer(ICaptureString* string = nullptr, bool transparent = true);
  ~CGUIStringEditableViewer() override;

  Graphics::C2DGraphicsBase* GetGraphics() override { return &mDrawer; }
  Controls::CStringControl& GetStringControl() { return mControl; }
  Graphics::CTextDrawer& GetTextDrawer() { return mDrawer; }
  CMouseEvents& GetMouseEvents() { return mMouse; }

private:
  Controls::CStringControl mControl;
  Graphics::CTextDrawer mDrawer;
  CMouseEvents mMouse;
};

} // namespace Wicker::DataModel::GUIWidgets
