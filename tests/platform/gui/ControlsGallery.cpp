/*
 * Builds small control scenes by name: a builder makes a root window, creates the controls for the
 * given name inside it and returns a Gallery with the root, the open popups and the shared objects
 * the scene needs. buildGallery sets up states such as focus, a selection, a disabled control or
 * an open popup, while buildIdle leaves focus and popups out and reports the area its control
 * covers. Both start from makeRoot and return at once with a null root if that fails. A name that
 * matches no branch gives a bare root and no error.
 */
#include "ControlsGallery.h"

#include <platform/gui/Keys.h>
#include <platform/gui/controls/Button.h>
#include <platform/gui/controls/DropList.h>
#include <platform/gui/controls/Edit.h>
#include <platform/gui/controls/PopupMenu.h>
#include <platform/gui/controls/ScrollBars.h>
#include <platform/gui/controls/TabBar.h>
#include <platform/gui/controls/Tooltip.h>

namespace platform::gui::test {

using namespace controls;

// Keep this in step with the branches of buildGallery, since a listed name without a branch would
// yield an empty scene. buildIdle accepts a different set: it adds "checkbox" and has no branch
// for "tooltip" or "popupmenu".
const std::vector<std::string>& galleryNames() {
  static const std::vector<std::string> kNames = {"edit",    "button",     "droplist", "tabbar",
                                                  "tooltip", "scrollbars", "popupmenu"};
  return kNames;
}

namespace {

Window* makeRoot(UiThread& ui, std::uint64_t nativeParent) {
  // Runs for each scene, so the same class is added again when one process builds several, as the
  // golden tests do in their loops.
  ClassRegistry::add({"LmxGalleryDialog", 0, syscolor::kBtnFace});
  CreateParams p;
  p.className = "LmxGalleryDialog";
  p.style = ws::kVisible;
  p.bounds = Rect::ofSize(0, 0, kGalleryWidth, kGalleryHeight);
  p.rootKind = nativeParent ? RootKind::Embedded : RootKind::HiddenTopLevel;
  p.nativeParent = nativeParent;
  return Window::create(ui, p);
}

ControlPlace at(Window* root, Rect r, std::uint32_t id, std::string text = {}) {
  // Filled by position, so a change to the field order of ControlPlace must be followed here.
  return {root, r, id, ws::kVisible, std::move(text)};
}

// One 48 x 16 strip holds three 16 x 16 cells. x / 16 picks the cell's colour and x % 16 the place
// inside it, and the outer two pixels on each side stay transparent, leaving a 12 x 12 square. At
// y = 5, x = 20 gives 20 % 16 = 4 and takes colour 1, while x = 17 gives 1 and stays clear.
std::shared_ptr<ImageList> colourSquares() {
  auto list = std::make_shared<ImageList>();
  SharedImage strip = SharedImage::allocate(48, 16);
  const std::uint32_t colours[] = {0xFFD04040u, 0xFF40A040u, 0xFF4060D0u};
  for (std::int32_t y = 0; y < 16; ++y)
    for (std::int32_t x = 0; x < 48; ++x)
      strip.row(y)[x] = (x % 16 < 2 || x % 16 > 13 || y < 2 || y > 13) ? 0u : colours[x / 16];
  list->add(strip);
  return list;
}

MenuItem entry(const char* text, bool grayed = false, bool checked = false) {
  MenuItem m;
  m.text = text;
  m.grayed = grayed;
  m.checked = checked;
  return m;
}

} // namespace

Gallery buildGallery(UiThread& ui, const std::string& name, std::uint64_t nativeParent) {
  Gallery g;
  g.root = makeRoot(ui, nativeParent);
  if (!g.root)
    return g;
  Window* root = g.root;
  if (name == "edit") {
    Edit* e = Edit::create(at(root, Rect::ofSize(12, 14, 180, 22), 1, "Lanternmix & friends"));
    // 0xFF never occurs in valid UTF-8 and 0x01 is a control character, so this field holds
    // malformed and unprintable text. The space after \xFF also ends the escape: a hex digit
    // there, such as the b of "bytes", would be read as part of it.
    Edit::create(at(root, Rect::ofSize(12, 48, 180, 22), 2, "bad \xFF bytes\x01"));
    Edit* off = Edit::create(at(root, Rect::ofSize(12, 82, 180, 22), 3, "disabled"));
    if (off)
      off->window().enable(false);
    if (e) {
      e->window().setFocus();
      // The text has 20 characters with the ampersand at index 11, so 11 to 20 runs from the
      // ampersand to the end.
      e->setSelection(11, 20);
    }
  } else if (name == "button") {
    Button* push = Button::create(at(root, Rect::ofSize(12, 12, 90, 24), 1, "&Apply"), ButtonKind::Push);
    Button::create(at(root, Rect::ofSize(112, 12, 90, 24), 2, "OK"), ButtonKind::DefaultPush);
    Button* box = Button::create(at(root, Rect::ofSize(12, 48, 120, 20), 3, "&Mute input"), ButtonKind::AutoCheckBox);
    Button::create(at(root, Rect::ofSize(140, 48, 110, 20), 4, "Unchecked"), ButtonKind::AutoCheckBox);
    Button* solo = Button::create(at(root, Rect::ofSize(12, 80, 90, 24), 5, "&Solo"), ButtonKind::AutoCheckBox, true);
    Button* off = Button::create(at(root, Rect::ofSize(112, 80, 90, 24), 6, "Disabled"), ButtonKind::Push);
    if (box)
      box->setCheck(CheckState::Checked);
    if (solo)
      solo->setCheck(CheckState::Checked);
    if (off)
      off->window().enable(false);
    // Focus goes to a plain push button, not to the DefaultPush one, so the scene has the two
    // states on separate controls.
    if (push)
      push->window().setFocus();
  } else if (name == "droplist") {
    DropList* d = DropList::create(at(root, Rect::ofSize(12, 12, 160, 22), 1));
    if (d) {
      for (int i = 0; i < 20; ++i)
        d->addString("Preset " + std::to_string(i + 1));
      // Index 3 is "Preset 4", as the strings count from 1.
      d->setCurrentSelection(3);
      d->showDropDown(true);
      // Sent straight to the list window, so it has to follow showDropDown. The point is three row
      // heights and five pixels below that window's top edge.
      d->listWindow()->send(msg::kMouseMove, 0, makeLParam(20, 3 * DropList::kRowHeight + 5));
      g.popups.push_back(d->listWindow());
    }
  } else if (name == "tabbar") {
    TabBar* t = TabBar::create(at(root, Rect::ofSize(8, 8, 244, 120), 1));
    if (t) {
      t->setImageList(colourSquares());
      t->insertItem(0, "&Input", 0);
      t->insertItem(1, "E&Q", 1);
      t->insertItem(2, "Output", 2);
      // No image index here, so the scene has tabs both with and without a picture.
      t->insertItem(3, "About");
      t->setCurrentSelection(1);
      t->window().setFocus();
    }
  } else if (name == "tooltip") {
    ClassRegistry::add({"LmxGalleryKnob", 0, 0xFF3070B0u});
    CreateParams p;
    p.className = "LmxGalleryKnob";
    p.style = ws::kVisible | ws::kChild;
    p.bounds = Rect::ofSize(20, 20, 40, 40);
    p.parent = root;
    Window* knob = Window::create(ui, p);
    auto tip = std::make_shared<Tooltip>(ui);
    if (knob) {
      // On the back end's clock, so the tip's own timers agree; it stays
      // up for as long as a review takes.
      const std::uint32_t now = ui.tree().now();
      tip->setDelay(TipDelay::AutoPop, 600000);
      tip->addWindowTool(*knob, "Gain\n-6.0 dB, right-click for more");
      // Time is driven by hand: the move is stamped now, and tick gets the moment the initial
      // delay has run out, so nothing has to sleep. With now at 1000 and a delay of 500, tick is
      // given 1500. The point is the middle of the 40 x 40 knob.
      tip->relayEvent(*knob, Msg{msg::kMouseMove, 0, makeLParam(20, 20), now});
      tip->tick(now + tip->delay(TipDelay::Initial));
      if (tip->isShown())
        g.popups.push_back(tip->tipWindow());
    }
    // Kept even if the knob could not be made. Without this the last shared_ptr would go at the
    // end of the branch, while popups may still hold the tip's window.
    g.keep.push_back(tip);
  } else if (name == "scrollbars") {
    ClassRegistry::add({"LmxGalleryPane", 0, syscolor::kWindow});
    CreateParams p;
    p.className = "LmxGalleryPane";
    p.style = ws::kVisible | ws::kChild;
    p.bounds = Rect::ofSize(10, 10, 200, 120);
    p.parent = root;
    if (Window* pane = Window::create(ui, p)) {
      auto bars = std::make_shared<ScrollBars>(*pane, true, true);
      // Read in the order of Win32's SCROLLINFO, the range is 0 to 99 with a page of 20 at
      // position 30, so the page covers a fifth of the 100 units. The horizontal bar stands at its
      // start with half of its range in the page.
      bars->setInfo(ScrollBarSide::Vertical, {sif::kAll, 0, 99, 20, 30, 0});
      bars->setInfo(ScrollBarSide::Horizontal, {sif::kAll, 0, 9, 5, 0, 0});
      g.keep.push_back(bars);
    }
  } else if (name == "popupmenu") {
    MenuItem recent = entry("&Recent");
    recent.submenu = {entry("&1 Vocals.lmx"), entry("&2 Drums.lmx"), MenuItem::line(), entry("&Clear list")};
    std::vector<MenuItem> items{entry("&Open..."),           recent,
                                entry("&Save", true),        MenuItem::line(),
                                entry("S&olo", false, true), entry("Save && &Quit")};
    auto menu = PopupMenu::open(ui, std::move(items), 20, 10, [](std::optional<MenuPath>) {});
    if (menu) {
      // Down twice and then Right is meant to step over "&Open..." to "&Recent" and open its
      // submenu, so these keys depend on the order of items above.
      menu->levelWindow(0)->send(msg::kKeyDown, vk::kDown);
      menu->levelWindow(0)->send(msg::kKeyDown, vk::kDown);
      menu->levelWindow(0)->send(msg::kKeyDown, vk::kRight);
      // Goes from the outermost level inwards, which makes popups.front() the top menu; the golden
      // test crops that one.
      for (int i = 0; i < menu->depth(); ++i)
        g.popups.push_back(menu->levelWindow(i));
      g.keep.push_back(menu);
    }
  }
  return g;
}

// area is written only once the root exists, so after a failure it keeps the caller's value. The
// tab bar and scroll bar branches replace the default area before they create anything, so the
// reported area and the control's bounds stay equal.
Gallery buildIdle(UiThread& ui, const std::string& name, Rect& area) {
  Gallery g;
  g.root = makeRoot(ui, 0);
  if (!g.root)
    return g;
  Window* root = g.root;
  area = Rect::ofSize(8, 8, 120, 24);
  if (name == "edit") {
    Edit::create(at(root, area, 1, "Gain 0 dB"));
  } else if (name == "button") {
    Button::create(at(root, area, 1, "&Apply"), ButtonKind::DefaultPush);
  } else if (name == "checkbox") {
    Button* b = Button::create(at(root, area, 1, "&Mute"), ButtonKind::AutoCheckBox);
    if (b)
      b->setCheck(CheckState::Checked);
  } else if (name == "droplist") {
    DropList* d = DropList::create(at(root, area, 1));
    if (d) {
      d->addString("Preset 1");
      d->setCurrentSelection(0);
    }
  } else if (name == "tabbar") {
    area = Rect::ofSize(8, 8, 160, 40);
    TabBar* t = TabBar::create(at(root, area, 1));
    if (t) {
      t->setImageList(colourSquares());
      t->insertItem(0, "&In", 0);
      t->insertItem(1, "Out");
    }
  } else if (name == "scrollbars") {
    area = Rect::ofSize(8, 8, 120, 60);
    ClassRegistry::add({"LmxGalleryPane", 0, syscolor::kWindow});
    CreateParams p;
    p.className = "LmxGalleryPane";
    p.style = ws::kVisible | ws::kChild;
    p.bounds = area;
    p.parent = root;
    if (Window* pane = Window::create(ui, p)) {
      auto bars = std::make_shared<ScrollBars>(*pane, true, true);
      bars->setInfo(ScrollBarSide::Vertical, {sif::kAll, 0, 9, 3, 2, 0});
      bars->setInfo(ScrollBarSide::Horizontal, {sif::kAll, 0, 9, 5, 0, 0});
      g.keep.push_back(bars);
    }
  }
  return g;
}

} // namespace platform::gui::test
