#pragma once
// The native single-line edit box over the platform's drawn edit control,
// bound to a writable, capturable text value: it shows the value's text,
// writes typed text back (on every change with change-on-type, else when an
// edit is committed by Enter or by losing the focus), brackets each edit in a
// gesture of the value (ended too when the window goes, writing nothing)
// and publishes an Enter event.

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/TCaptureInterfaces.h"
#include "Wicker/GUI/CWidget.h"
#include "Wicker/Graphics/IFont.h"

#include <platform/gui/controls/Edit.h>

#include <cstdint>
#include <memory>
#include <string>

namespace Wicker::GUI::Widgets {

/// Window's thread only.
class CTextEditBoxBase : public CWidget {
public:
  /// value is not owned and must outlive the box.
  explicit CTextEditBoxBase(DataModel::TICaptureValue<const char*>* value);
  ~CTextEditBoxBase() override;

  bool CreateNativeWindow(IWidget* parent) override;
  void HandleNativeMessage(INativeEvent& event) override;
  /// Invalidates, then puts the value's text into the window when it differs.
  void InvalidateAll() override;

  DataModel::TICaptureValue<const char*>* GetTextValue() const { return mValue; }
  /// Selects as many bytes as the value's text has (EM_SETSEL 0..length).
  void SelectAll();
  /// Notified once per Enter pressed in the box, after the commit.
  Core::IEventProvider* GetEnterEvent() { return &mEnterEvent; }

  /// Opaque RGB (0xRRGGBB) colours; the current one again does nothing.
  void SetTextColor(std::uint32_t rgb);
  void SetBackgroundColor(std::uint32_t rgb);
  void SetEditBackgroundColor(std::uint32_t rgb);
  std::uint32_t GetTextColor() const { return mTextColor; }
  std::uint32_t GetEditBackgroundColor() const { return mEditBackground; }
  std::uint32_t GetBackgroundColor() const { return mBackground; }
  bool GetShowEdges() const { return mShowEdges; }
  /// The font set, null while the box keeps the default GUI font.
  const Graphics::IFont* GetFont() const { return mFont.get(); }
  void SetChangeOnType(bool on) { mChangeOnType = on; }
  bool GetChangeOnType() const { return mChangeOnType; }
  /// Takes effect at the next creation of the window.
  void SetShowEdges(bool show) { mShowEdges = show; }
  bool IsModified() const { return mModified; }
  /// Holds a copy; applied now and at every creation (the default GUI font until set).
  void SetFont(const Graphics::IFont& font);

  /// The drawn control while the window lives; nullptr otherwise.
  platform::gui::controls::Edit* GetEdit() const { return GetLiveWindow() != nullptr ? mEdit : nullptr; }

private:
  std::string ReadWindowText() const;
  void Commit();
  void OnValueChanged() { InvalidateAll(); }

  DataModel::TICaptureValue<const char*>* mValue;
  Core::TCommand<CTextEditBoxBase> mValueListener;
  platform::gui::controls::Edit* mEdit = nullptr;
  Core::CEventProvider mEnterEvent;
  std::unique_ptr<Graphics::IFont> mFont;
  std::uint32_t mTextColor;
  std::uint32_t mBackground;
  std::uint32_t mEditBackground;
  bool mUpdating = false;
  bool mChangeOnType = true;
  bool mModified = false;
  bool mShowEdges = true;
};

} // namespace Wicker::GUI::Widgets
