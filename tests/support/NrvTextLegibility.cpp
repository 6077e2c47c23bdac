/*
 * Walks an nrv object tree depth first and reports on its views in window pixels. One walk turns
 * the views that carry text into samples, with the region clamped to the picture and handed to
 * measureRegion, which fills in the measured values. The other compares a view's full rectangle
 * with its clipped one to find views the window cuts off. Both skip a hidden view together with
 * everything below it.
 */
#include "NrvTextLegibility.h"

#include "Core/CObject.h"
#include "UI/Text/CTextEditor.h"
#include "UI/Text/CTextView.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Views/CCaption.h"
#include "UI/Views/CView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

namespace lmx::test {

namespace {

using nrv::CTextString;

/// The title without its mark-up ("[IMG=…]", "[B]"…) and blanks.
std::string plainText(const std::string& title) {
  // Brackets are dropped with what they enclose, so "[B]Gain[/B] " gives "Gain"; after a "[" that
  // is never closed, the rest of the title is lost.
  std::string out;
  bool inTag = false;
  for (char c : title) {
    if (c == '[')
      inTag = true;
    else if (c == ']')
      inTag = false;
    else if (!inTag)
      out += c;
  }
  const auto first = out.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  return out.substr(first, out.find_last_not_of(" \t\r\n") - first + 1);
}

std::string shownText(const nrv::CView& view) {
  if (const auto* text = dynamic_cast<const nrv::CTextView*>(&view)) {
    // Only the first paragraph counts, and a text view without one yields no text rather than
    // falling through to the title.
    if (text->editor() && text->editor()->paragraphCount() > 0)
      return plainText(text->editor()->paragraphText(0).toUtf8());
    return {};
  }
  if (dynamic_cast<const nrv::CCaption*>(&view))
    return plainText(view.getAttrText(CTextString("title")).toUtf8());
  return {};
}

void collect(const nrv::CObject* object, const platform::gui::SharedImage& picture, std::vector<TextSample>& out) {
  for (std::uint32_t i = 0; i < object->childCount(); ++i) {
    const nrv::CObject* child = object->getChild(i);
    const auto* view = dynamic_cast<const nrv::CView*>(child);
    // Skipping here also skips the children, whereas a disabled view below only loses its own
    // sample and its children are still visited.
    if (view && (view->getAttrBool(CTextString("is-hidden")) || view->opacityInTree() <= 0.0 ||
                 view->drawOpacityInTree() <= 0.0))
      continue;
    if (view && view->area() && !view->isDisabledInTree()) {
      if (std::string text = shownText(*view); !text.empty()) {
        const nrv::CRealRect& r = view->area()->clipRect();
        TextSample s;
        s.view = view->getFullName().toUtf8();
        // The text is already trimmed, so its first line is never empty; without a line break find
        // gives npos and the whole text stays.
        s.text = text.substr(0, text.find('\n'));
        s.fontName = view->getAttrText(CTextString("font-name")).toUtf8();
        s.colorName = view->getAttrText(CTextString("text-color")).toUtf8();
        // Rounding outwards keeps partly covered pixels: x 10.4 with width 20.2 gives columns 10
        // up to, not including, 31. The clamps keep measureRegion's pixel reads inside the
        // picture.
        s.left = std::max(0, int(std::floor(r.x)));
        s.top = std::max(0, int(std::floor(r.y)));
        s.right = std::min(picture.width(), int(std::ceil(r.x + r.width)));
        s.bottom = std::min(picture.height(), int(std::ceil(r.y + r.height)));
        // A caption filling a button: its frame's edges lie inside
        // the region and are no text.
        if (s.right - s.left >= 18 && s.bottom - s.top >= 18)
          s.left += 2, s.top += 2, s.right -= 2, s.bottom -= 2;
        if (s.right > s.left && s.bottom > s.top && measureRegion(picture, s))
          out.push_back(s);
      }
    }
    collect(child, picture, out);
  }
}

} // namespace

std::vector<TextSample> measureTexts(const nrv::CObject* root, const platform::gui::SharedImage& picture) {
  std::vector<TextSample> out;
  if (root && picture.width() > 0 && picture.height() > 0)
    collect(root, picture, out);
  return out;
}

namespace {

void collectCut(const nrv::CObject* object, double width, double height, std::vector<std::string>& out) {
  for (std::uint32_t i = 0; i < object->childCount(); ++i) {
    const nrv::CObject* child = object->getChild(i);
    const auto* view = dynamic_cast<const nrv::CView*>(child);
    if (view && view->getAttrBool(CTextString("is-hidden")))
      continue;
    if (view && view->area()) {
      const nrv::CRealRect& r = view->area()->totalRect();
      const nrv::CRealRect& seen = view->area()->clipRect();
      // Half a pixel of tolerance absorbs rounding. In a window 400 wide, a view at x 380 with
      // width 40 ends at 420 and leaves it; its clip ends at 400, past 399.5, so it is reported.
      // Had a list clipped it at 300, it would not be.
      const bool leaves = r.x < -0.5 || r.y < -0.5 || r.x + r.width > width + 0.5 || r.y + r.height > height + 0.5;
      const bool cutByWindow =
          seen.x < 0.5 || seen.y < 0.5 || seen.x + seen.width > width - 0.5 || seen.y + seen.height > height - 0.5;
      if (r.width > 0 && r.height > 0 && leaves && cutByWindow)
        out.push_back(view->getFullName().toUtf8());
    }
    collectCut(child, width, height, out);
  }
}

} // namespace

std::vector<std::string> viewsCutByWindow(const nrv::CObject* root, double width, double height) {
  std::vector<std::string> out;
  if (root)
    collectCut(root, width, height, out);
  return out;
}

} // namespace lmx::test
