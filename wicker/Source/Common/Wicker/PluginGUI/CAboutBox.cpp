#include "Wicker/PluginGUI/CAboutBox.h"

#include "Wicker/DataModel/Objects/CProductInfo.h"
#include "Wicker/GUI/WindowFunctions.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"

namespace Wicker::Audio::Plugin {
namespace {

std::string Text(const char* text) {
  return text != nullptr ? text : "";
}

} // namespace

SAboutText ComposeAboutText(const DataModel::Objects::IConstProductInfo* product, bool skinFeatures,
                            const SAboutSkin& skin, const std::string& webSite) {
  SAboutText about;
  const std::string name = product != nullptr ? Text(product->GetName()) : "This Plug-in";
  about.caption = "About " + name;
  std::string& body = about.body;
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
  const SAboutSkin skin{widget.GetSkinDescription(0), widget.GetSkinDescription(1), widget.GetSkinDescription(2),
                        widget.GetSkinDescription(3)};
  const SAboutText about =
      ComposeAboutText(mConnections.GetProductInfo(), mConnections.GetOptions().skinFeatures, skin, mWebSite);
  GUI::ShowInfoMessage(mSkinWidget->GetHandle(), about.body.c_str(), about.caption.c_str());
}

} // namespace Wicker::Audio::Plugin
