#pragma once
// The about box drawn by a skin: a modal window over the editor whose
// content is a skin widget showing the about skin, told the product's and
// the current skin's details through skin definitions, and closed by the
// skin's "CloseWindow" action.

#include "Wicker/AppEngine/CGUISkinWidget.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/Objects/CProductInfo.h"
#include "Wicker/GUI/CWindow.h"

#include <string>

namespace Wicker::AppEngine {

/// Window's thread only. Lives for one showing: made hidden, created over
/// its owner, shown, run modally until the skin runs "CloseWindow" or the
/// user closes the window, then deleted.
class CGUISkinAboutDialog : public GUI::CGenericWindow {
public:
  static constexpr const char* kCloseActionId = "CloseWindow";

  /// Keeps both; no window yet.
  CGUISkinAboutDialog(const char* skinPath, double zoom);
  ~CGUISkinAboutDialog() override;
  CGUISkinAboutDialog(const CGUISkinAboutDialog&) = delete;
  CGUISkinAboutDialog& operator=(const CGUISkinAboutDialog&) = delete;

  /// A copy of the product's description; null keeps the empty one.
  void SetProductInfo(const DataModel::Objects::IConstProductInfo* info);
  /// One more definition the about skin sees.
  void SetDefinition(const char* name, const char* value) { mSkin.SetDefinition(name, value); }

  /// Makes the window with the title "About " + the product's name, then
  /// defines "SOFTWARE_NAME", "SOFTWARE_VERSION", "SOFTWARE_COPYRIGHT" and
  /// "SOFTWARE_COMMENT", publishes "CloseWindow" and loads the about skin
  /// as the window's content. False, with no window left, when the skin
  /// does not load.
  bool Create(GUI::HWND owner) override;
  /// The modal loop, the owner disabled; returns once the window is gone.
  void ShowModal() { RunModal(true); }

  CGUISkinWidget& GetSkinWidget() { return mSkin; }
  const std::string& GetSkinPath() const { return mSkinPath; }

private:
  void OnSkinSizeChanged();
  /// The skin's "CloseWindow": the window goes on its own thread after the
  /// click that ran it has finished.
  void OnCloseAction();
  void DestroyNow() { DestroyWindow(); }

  std::string mSkinPath;
  double mZoom;
  DataModel::Objects::CProductInfo mProduct;
  Core::TCommand<CGUISkinAboutDialog> mSizeCommand{this, &CGUISkinAboutDialog::OnSkinSizeChanged};
  Core::TCommand<CGUISkinAboutDialog> mCloseCommand{this, &CGUISkinAboutDialog::OnCloseAction};
  Core::TCommand<CGUISkinAboutDialog> mDestroyCommand{this, &CGUISkinAboutDialog::DestroyNow};
  CGUISkinWidget mSkin;
};

} // namespace Wicker::AppEngine
