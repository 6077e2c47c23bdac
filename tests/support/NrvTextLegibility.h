#pragma once
// The texts of an nrv window measured in the window's own picture
// (TextLegibility.h): each shown caption and text view with text is looked
// up in the view tree, its clip rectangle in window pixels the region.
#include "TextLegibility.h"

#include <string>
#include <vector>

namespace nrv {
class CObject;
}

namespace lmx::test {

/// The shown, enabled captions and text views with text under root (the
/// views of one window), measured in that window's picture. Views whose
/// region shows no glyph pixel are left out (a text scrolled out of sight).
std::vector<TextSample> measureTexts(const nrv::CObject* root, const platform::gui::SharedImage& picture);

/// The full names of the shown views under root that a window of the given
/// size cuts: their rectangles leave the window's and what is seen of them
/// reaches its edge (rows a scrolling list cuts lie inside the window).
std::vector<std::string> viewsCutByWindow(const nrv::CObject* root, double width, double height);

} // namespace lmx::test
