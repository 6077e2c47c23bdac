#pragma once
// The native drop-down list over the platform's drawn list box: thin item
// operations and the list's notifications turned into calls on the events
// handler of the concrete list.

#include "Wicker/GUI/CWidget.h"
#include "Wicker/Graphics/IFont.h"

#include <platform/gui/controls/DropList.h>

#include <memory>
#include <string>

/// What the user did with a drop-down list.
class IDropDownListEventsHandler {
public:
  /// A choice was confirmed (CBN_SELENDOK); the change follows.
  virtual void OnSelectionEndOk() = 0;
  /// The selection changed to index (CBN_SELCHANGE).
  virtual void OnSelectionChanged(int index) = 0;
  /// The list was left without a choice (CBN_SELENDCANCEL).
  virtual void OnSelectionEndCancel() = 0;
  virtual ~IDropDownListEventsHandler() = default;
};

namespace Wicker::GUI::Widgets {

/// Window's thread only. The item operations act once the window exists.
class CDropDownListWidgetBase : public CWidget {
public:
  CDropDownListWidgetBase();
  ~CDropDownListWidgetBase() override;

  bool CreateNativeWindow(IWidget* parent) override;
  void HandleNativeMessage(INativeEvent& event) override;
  virtual IDropDownListEventsHandler* GetEventsHandler() = 0;

  /// CB_ADDSTRING: the new item's index; -1 without a window.
  int AddString(const char* text);
  int GetCount() const;
  /// CB_GETCURSEL; -1 for none or without a window.
  int GetSelection() const;
  void SetSelection(int index);
  void ResetContent();
  void InitStorage(int items, int bytes);
  /// Holds a copy; applied now and at every creation (the default GUI font until set).
  void SetFont(const Graphics::IFont& font);
  /// The copy SetFont keeps; null until then.
  const Graphics::IFont* GetFont() const { return mFont.get(); }

  platform::gui::controls::DropList* GetDropList() const { return GetLiveWindow() != nullptr ? mList : nullptr; }

private:
  platform::gui::controls::DropList* mList = nullptr;
  std::unique_ptr<Graphics::IFont> mFont;
};

} // namespace Wicker::GUI::Widgets
