#include "FontRules.h"

namespace platform::gui::fonts {

const Substitution kSubstitutions[] = {
    {"Arial", "DejaVu Sans"},
    {"Tahoma", "DejaVu Sans"},
    {"Verdana", "DejaVu Sans"},
    {"Segoe UI", "DejaVu Sans"},
    {"MS Shell Dlg", "DejaVu Sans"},
    {"MS Shell Dlg 2", "DejaVu Sans"},
    {"MS Sans Serif", "DejaVu Sans"},
    {"sans-serif", "DejaVu Sans"},
    {"sans", "DejaVu Sans"},
    {"Courier New", "DejaVu Sans Mono"},
    {"Courier", "DejaVu Sans Mono"},
    {"Consolas", "DejaVu Sans Mono"},
    {"monospace", "DejaVu Sans Mono"},
    {"Times", "DejaVu Serif"},
    {"Times New Roman", "DejaVu Serif"},
    {"serif", "DejaVu Serif"},
};
const std::size_t kSubstitutionCount = sizeof(kSubstitutions) / sizeof(kSubstitutions[0]);

std::string configurationXml() {
  std::string xml = "<?xml version=\"1.0\"?>\n<fontconfig>\n"
                    "<dir>/usr/share/fonts</dir>\n<dir>/usr/local/share/fonts</dir>\n"
                    // The caches fc-cache keeps for the system folders; a stale one
                    // is rewritten in the user's cache folder, never the system's.
                    "<cachedir>/var/cache/fontconfig</cachedir>\n"
                    "<cachedir prefix=\"xdg\">fontconfig</cachedir>\n";
  // fontconfig compares family names ignoring case and blanks, as Windows does
  // face names; assign replaces the matched name in place.
  for (std::size_t i = 0; i < kSubstitutionCount; ++i) {
    xml += "<match target=\"pattern\"><test qual=\"any\" name=\"family\"><string>";
    xml += kSubstitutions[i].from;
    xml += "</string></test><edit name=\"family\" mode=\"assign\" binding=\"strong\"><string>";
    xml += kSubstitutions[i].to;
    xml += "</string></edit></match>\n";
  }
  // Last in the list and strong: a face nobody has ends at our fallback, not at
  // whatever font happens to score best on the remaining properties.
  xml += "<match target=\"pattern\"><edit name=\"family\" mode=\"append_last\" binding=\"strong\"><string>";
  xml += kFallbackFamily;
  xml += "</string></edit></match>\n</fontconfig>\n";
  return xml;
}

} // namespace platform::gui::fonts
