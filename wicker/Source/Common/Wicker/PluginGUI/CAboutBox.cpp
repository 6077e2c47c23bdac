/*
 * Shows the plug-in's about information, preferably as a skinned modal dialog and otherwise as a
 * plain message box. ShowAbout collects the current skin's details once and uses them for both
 * forms. When the about file is absent or its dialog cannot be created, control falls through to
 * ComposeAboutText, which builds the caption and body from its arguments alone, without touching
 * the editor.
 */
#include "Wicker/PluginGUI/CAboutBox.h"

#include "Wicker/AppEngine/CGUISkinAboutDialog.h"
#include "Wicker/Audio/Plugin/CAudioPluginDllFilePaths.h"
#include "Wicker/DataModel/Objects/CProductInfo.h"
#include "Wicker/GUI/WindowFunctions.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"

#include <filesystem>
#include <system_error>

namespace Wicker::Audio::Plugin {
namespace {

// Turns a null pointer into an empty string, since building a std::string from null is undefined.
std::string Text(const char* text) {
  return text != nullptr ? text : "";
}

std::string OrElse(const std::string& text, const char* replacement) {
  return text.empty() ? replacement : text;
}

} // namespace

SAboutText ComposeAboutText(const DataModel::Objects::IConstProductInfo* product, bool skinFeatures,
                            const SAboutSkin& skin, const std::string& webSite) {
  SAboutText about;
  const std::string name = product != nullptr ? Text(product->GetName()) : "This Plug-in";
  about.caption = "About " + name;
  std::string& body = about.body;
  // A product "Gain" with version "1.2" and company "Maker" gives "Gain (v1.2), by Maker"; an
  // empty version or company drops its part with its punctuation.
  body = name;
  if (product != nullptr) {
    const std::string version = Text(product->GetVersion());
    const std::string company = Text(product->GetCompany());
    if (!version.empty())
      body += " (v" + version + ")";
    if (!company.empty())
      body += ", by " + company;
  }
  if (skinFeatures) {
    if (!skin.name.empty())
      body += "\nSkin: " + skin.name;
    if (!skin.author.empty())
      body += "\nSkin design: " + skin.author;
    if (!skin.comment.empty())
      body += "\nSkin comment: " + skin.comment;
    body += "\nSKARN engine version: " + skin.engineVersion;
  }
  if (product != nullptr)
    body += "\n\nCopyright " + Text(product->GetCopyright());
  body += "\n\nPowered by Fennick Audio\n" + webSite;
  return about;
}

void CAudioPluginSkinGUI::ShowAbout() {
  const AppEngine::CGUISkinWidget& widget = *mSkinWidget;
  // Filled by position: descriptions 0 to 3 must match the member order name, author, comment,
  // engineVersion in SAboutSkin.
  const SAboutSkin skin{widget.GetSkinDescription(0), widget.GetSkinDescription(1), widget.GetSkinDescription(2),
                        widget.GetSkinDescription(3)};
  // The data folder's about skin in a window of its own, when it loads.
  const IAudioPluginDataPath* paths = mConnections.GetDataPaths();
  const std::string aboutFile = paths != nullptr ? Text(paths->GetAboutFile()) : "";
  // With an error code the file test does not throw on a file system error; it gives false, which
  // leads to the message box.
  std::error_code error;
  if (!aboutFile.empty() && std::filesystem::is_regular_file(aboutFile, error)) {
    // The dialog follows both the user's zoom and the host's scale: 1.5 and 2.0 give 3.0.
    AppEngine::CGUISkinAboutDialog dialog(aboutFile.c_str(), mSkinZoom * mHostScale);
    // Kept hidden until it is created and centred, so that it does not appear elsewhere first and
    // then jump.
    dialog.SetVisible(false);
    if (const DataModel::Objects::IConstProductInfo* product = mConnections.GetProductInfo()) {
      dialog.SetProductInfo(product);
      dialog.SetDefinition("SKIN_NAME", OrElse(skin.name, "No Name").c_str());
      dialog.SetDefinition("SKIN_AUTHOR", OrElse(skin.author, "Unknown").c_str());
      dialog.SetDefinition("SKIN_ENGINE_VERSION", skin.engineVersion.c_str());
    }
    if (dialog.Create(mSkinWidget->GetHandle())) {
      GUI::CenterWindow(dialog, mSkinWidget.get());
      dialog.SetVisible(true);
      dialog.ShowModal();
      // ShowModal has run the dialog to its end; without this return the message box would follow
      // it.
      return;
    }
  }
  // The product may be null here, which ComposeAboutText handles.
  const SAboutText about =
      ComposeAboutText(mConnections.GetProductInfo(), mConnections.GetOptions().skinFeatures, skin, mWebSite);
  GUI::ShowInfoMessage(mSkinWidget->GetHandle(), about.body.c_str(), about.caption.c_str());
}

} // namespace Wicker::Audio::Plugin
