#pragma once
// The about box's information text when the data folder has no about skin:
// the product's name, version and maker, the skin's details, the copyright
// and the framework's credit with the maker's web site.

#include <string>

namespace Wicker::DataModel::Objects {
class IConstProductInfo;
}

namespace Wicker::Audio::Plugin {

/// What the box shows of the shown skin (the SKIN element's texts).
struct SAboutSkin {
  std::string name, author, comment, engineVersion;
};

struct SAboutText {
  std::string caption;
  std::string body;
};

/// Without a product "This Plug-in" stands for it and there is no copyright
/// line; without skin features no skin line, with them the engine version
/// always and the other skin lines when not empty.
SAboutText ComposeAboutText(const DataModel::Objects::IConstProductInfo* product, bool skinFeatures,
                            const SAboutSkin& skin, const std::string& webSite);

} // namespace Wicker::Audio::Plugin
