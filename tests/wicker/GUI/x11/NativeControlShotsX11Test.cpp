// Each native control alone in a small window under a private X server, with
// the popups it opens (the tip, the open list), and each small dialog of the
// controls (the fine-edit popups, the drop-down dialog, the folder chooser),
// written to <build>/screenshots/wicker-<control>.png for review.
#include "X11TestSupport.h"

#include "CViriro.h"

#include "Wicker/DataModel/GUIWidgets/CGUISysActionButton.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysParamCheckBox.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysParamDropDownList.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysParamFineEditDialog.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysParamTextEditBox.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysParamTooltip.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysStringEditBox.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysStringFineEditDialog.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/DataModel/Objects/CCaptureString.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/GUI/CWindow.h"
#include "Wicker/GUI/Dialogs/CDropDownDialog.h"
#include "Wicker/GUI/Dialogs/CFolderSelectDialog.h"
#include "Wicker/GUI/NativeWindow.h"
#include "Wicker/GUI/Widgets/CButton.h"
#include "Wicker/GUI/Widgets/CDropDownList.h"
#include "Wicker/GUI/Widgets/CPanelWidget.h"
#include "Wicker/GUI/Widgets/CScrollablePane.h"
#include "Wicker/GUI/Widgets/CTabWidget.h"
#include "Wicker/GUI/Widgets/CTextWidget.h"

#include <TempFolder.h>
#include <platform/gui/PngWriter.h>
#include <platform/gui/controls/Control.h>
#include <platform/gui/controls/DropList.h>
#include <platform/gui/controls/ScrollBars.h>
#include <platform/gui/controls/TabBar.h>
#include <platform/gui/controls/Tooltip.h>
#include <platform/gui/dialogs/DialogService.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace platform::gui;
using namespace platform::gui::test;
using namespace Wicker;
using platform::vst2::host::Capture;
using platform::vst2::host::EditorHostWindow;
namespace GW = Wicker::DataModel::GUIWidgets;
namespace Objects = Wicker::DataModel::Objects;

// Runs one parameterised test per named case: a builder makes a control or dialog on the UI
// thread, owned by an editor window embedded in a host window, and the test saves a picture of
// what came up. Objects and top-level windows collect in a shared scene, which the test polls
// until each root has a native window. Only native ids and bounds then leave the UI thread, and
// the shooting code composes the captures into one image. A modal case is also closed and its
// answer checked. Teardown runs on the UI thread however the test ends, the scene going before the
// editor that owns its windows.
std::unique_ptr<Objects::CCaptureParam> Param(const char* name, double min, double max, double value, int type = 1) {
  auto param = std::make_unique<Objects::CCaptureParam>();
  param->GetEditableInfo().SetName(name);
  param->GetEditableInfo().SetType(type);
  param->GetEditableInfo().SetMax(max);
  param->GetEditableInfo().SetMin(min);
  param->SetValue(value);
  return param;
}

void Place(GUI::CWidget& w, int x, int y, int width, int height) {
  w.SetPosition(Core::C2DPoint(x, y));
  w.SetSize(Core::C2DSize(width, height));
}

/// What one case leaves standing until its screenshot is taken: the
/// objects it made (destroyed on the UI thread, newest first) and the roots
/// to shoot, bottom first. Popups and modal dialogs come up later: ready()
/// tells when the extra roots are there, close() ends a modal one and
/// closed() tells that it answered as a closed window should.
struct CShotScene {
  // The shared_ptr<void> forgets the type but keeps the deleter of the real one, so parameters,
  // windows and whole helper structs can share one list and still be destroyed properly.
  std::vector<std::shared_ptr<void>> keep;
  // Not owned here: these point at windows belonging to objects in keep, and are to be used on the
  // UI thread only. Later entries are painted over earlier ones in the picture.
  std::vector<platform::gui::Window*> roots;
  // Called again on every poll, so it must bear repeated calls; an empty answer means "not yet".
  // It stays unset when the roots pushed by the builder are the whole picture.
  std::function<std::vector<platform::gui::Window*>()> ready;
  // A case that sets this must set closed as well, since the test calls closed() without checking
  // it whenever close is set.
  std::function<void()> close;
  std::function<bool()> closed;
  // Builds the object in place and returns a reference that stays good while the scene lives,
  // because the list moves only the pointers. Make what a control points to before the control
  // itself, so that it sits behind the control in the list.
  template <typename T, typename... Args> T& Make(Args&&... args) {
    auto object = std::make_shared<T>(std::forward<Args>(args)...);
    keep.insert(keep.begin(), object); // the last made goes first
    return *object;
  }
};

/// A small generic window owned by the editor, its content a panel; the
/// control is placed on the panel by the case.
struct CControlWindow {
  GUI::Widgets::CPanelWidget content;
  GUI::CGenericWindow window; // last: goes first, its content outlives it
  // The order matters: the panel is a child of the generic window, so that window must exist
  // before its handle can be looked up, and the panel gets its size before its own window is made.
  // A false return leaves the object half built but still owned by the scene.
  bool Build(GUI::HWND owner, const char* title, int width, int height) {
    window.SetFlags(0xB7);
    window.SetTitle(title);
    if (!window.Create(owner))
      return false;
    Place(content, 0, 0, width, height);
    if (!content.CreateChildWindow(GUI::FindWindow(window.GetHandle()), true, false))
      return false;
    window.SetContentWidget(&content, false);
    content.SetBackgroundColor(controls::syscolor::kBtnFace);
    return true;
  }
  // Looked up from the handle at each call, so it is of use only after Build has created the
  // window.
  platform::gui::Window* Root() const { return GUI::FindWindow(window.GetHandle()); }
};

using Builder = std::function<bool(GUI::HWND owner, UiThread& ui, CShotScene& scene)>;

struct Case {
  // Serves as the test parameter, the key the test looks the case up by and the picture's file
  // name, so it must be unique. Were two cases to share a name, the lookup would take the later
  // one.
  const char* name;
  // Runs on the UI thread. False fails the test, and whatever was already made stays in the scene
  // for teardown to destroy.
  Builder build;
};

// On failure the window object stays in the scene but no root is added and null comes back. Label
// and OnPanel both accept that null, so a builder may test for it late, or leave the test to
// OnPanel.
CControlWindow* NewWindow(CShotScene& scene, GUI::HWND owner, const char* title, int width = 220, int height = 90) {
  CControlWindow& w = scene.Make<CControlWindow>();
  if (!w.Build(owner, title, width, height))
    return nullptr;
  scene.roots.push_back(w.Root());
  return &w;
}

/// The control of a case made on a window's panel at (20, 30).
template <typename T> bool OnPanel(CControlWindow* w, T& control, int width, int height) {
  // Turns a failed NewWindow into a failed case, which lets builders pass its result straight on.
  // It also guards the later uses of w in builders that place a second control after this call.
  if (w == nullptr)
    return false;
  Place(control, 20, 30, width, height);
  return control.CreateNativeWindow(&w->content);
}

// With a null window the label is still made and placed, only without a native window, so the
// caller's own check decides whether the case fails. The default spot, y 8 to 24, lies just above
// a control placed by OnPanel at y 30.
GUI::Widgets::CTextWidget& Label(CShotScene& scene, CControlWindow* w, const char* text, int x = 20, int y = 8,
                                 int width = 180) {
  auto& label = scene.Make<GUI::Widgets::CTextWidget>();
  label.SetText(text);
  Place(label, x, y, width, 16);
  if (w != nullptr)
    label.CreateNativeWindow(&w->content);
  return label;
}

// The table is built afresh at each call and no builder runs until the test picks one, so listing
// the cases needs no X server and opens no window.
std::vector<Case> Cases(const std::string& folder) {
  return {
      {"tooltip",
       [](GUI::HWND owner, UiThread&, CShotScene& s) {
         // The scene keeps the unique_ptr itself, and the control below is given only the raw
         // pointer inside it. Every parameter case follows this pattern, so the parameter must
         // stay in the scene as long as its control.
         auto& cutoff = s.Make<std::unique_ptr<Objects::CCaptureParam>>(Param("Cutoff", 20, 20000, 1200));
         CControlWindow* w = NewWindow(s, owner, "Tooltip");
         Label(s, w, "Hover for the cutoff");
         auto& tip = s.Make<GW::CGUISysParamTooltip>(cutoff.get());
         tip.SetInitialDelay(10);
         if (w == nullptr || !tip.CreateNativeWindow(&w->content))
           return false;
         controls::Tooltip* drawn = tip.GetTip() != nullptr ? tip.GetTip()->GetPlatformTip() : nullptr;
         if (drawn == nullptr)
           return false;
         // The server's pointer moves onto the panel, whose move the tooltip
         // relays: the tip shows after its delay and holds the pointer.
         if (!w->content.GetLiveWindow()->warpPointer(60, 40))
           return false;
         platform::gui::Window* panel = w->content.GetLiveWindow();
         // The captured raw pointers stay valid because the tooltip and its window are both held
         // by the scene, which also holds this function.
         s.ready = [drawn, panel] {
           if (!drawn->isShown()) {
             // The server's motion may come before the window is mapped
             // under the pointer: the same move relayed, its delay run out.
             const std::uint32_t now = panel->thread().tree().now();
             // The position is packed as y in the high 16 bits and x in the low 16: (40 << 16) |
             // 60 is 2621500, the same (60, 40) the pointer was moved to.
             drawn->relayEvent(*panel, {msg::kMouseMove, 0, (40 << 16) | 60, now});
             // Hands the tip a time 20 past the relayed move, beyond the initial delay of 10 set
             // above, so there is no need to wait for a real timer.
             drawn->tick(now + 20);
           }
           return drawn->isShown() && drawn->tipWindow() != nullptr
                      ? std::vector<platform::gui::Window*>{drawn->tipWindow()}
                      : std::vector<platform::gui::Window*>{};
         };
         return true;
       }},
      {"edit-box",
       [](GUI::HWND owner, UiThread&, CShotScene& s) {
         // wrenfold's gain: its format and unit.
         auto& gain = s.Make<std::unique_ptr<Objects::CCaptureParam>>(std::make_unique<Objects::CCaptureParam>());
         gain->GetEditableInfo().CopyFrom(&PluginsFilters::GetViriroParamInfos().GetItem(0));
         gain->SetValue(3.5);
         CControlWindow* w = NewWindow(s, owner, "Edit box");
         Label(s, w, gain->GetInfo()->GetName());
         auto& box = s.Make<GW::CGUISysParamTextEditBox>(gain.get());
         return OnPanel(w, box, 120, 23);
       }},
      {"string-edit-box",
       [](GUI::HWND owner, UiThread&, CShotScene& s) {
         auto& name = s.Make<Objects::CCaptureString>("Bus A (left & right)");
         CControlWindow* w = NewWindow(s, owner, "String edit box");
         Label(s, w, "Name");
         auto& box = s.Make<GW::CGUISysStringEditBox>(&name);
         return OnPanel(w, box, 170, 23);
       }},
      {"check-box",
       [](GUI::HWND owner, UiThread&, CShotScene& s) {
         auto& on = s.Make<std::unique_ptr<Objects::CCaptureParam>>(Param("Bypass", 0, 1, 1, 0));
         auto& off = s.Make<std::unique_ptr<Objects::CCaptureParam>>(Param("Mono", 0, 1, 0, 0));
         CControlWindow* w = NewWindow(s, owner, "Check box");
         // Each label starts at x 40 while its box covers x 20 to 33, leaving 7 pixels between
         // them. The two rows are 25 pixels apart, at y 30 and 55.
         Label(s, w, "Bypass", 40, 30, 80);
         Label(s, w, "Mono", 40, 55, 80);
         auto& checked = s.Make<GW::CGUISysParamCheckBox>(on.get());
         auto& unchecked = s.Make<GW::CGUISysParamCheckBox>(off.get());
         if (!OnPanel(w, checked, 13, 13))
           return false;
         Place(unchecked, 20, 55, 13, 13);
         return unchecked.CreateNativeWindow(&w->content);
       }},
      {"param-drop-down-list",
       [](GUI::HWND owner, UiThread&, CShotScene& s) {
         // wrenfold's shape parameter: an item per position with its name, the list opened.
         auto& shape = s.Make<std::unique_ptr<Objects::CCaptureParam>>(std::make_unique<Objects::CCaptureParam>());
         shape->GetEditableInfo().CopyFrom(&PluginsFilters::GetViriroParamInfos().GetItem(7));
         shape->SetValue(1);
         // Taller than the default 90, as the opened list needs room below the box, which ends at
         // y 30 + 23 = 53.
         CControlWindow* w = NewWindow(s, owner, "Drop-down list", 220, 150);
         Label(s, w, shape->GetInfo()->GetName());
         auto& list = s.Make<GW::CGUISysParamDropDownList>(shape.get());
         if (!OnPanel(w, list, 120, 23) || list.GetDropList() == nullptr)
           return false;
         list.GetDropList()->showDropDown(true);
         if (list.GetDropList()->listWindow() == nullptr)
           return false;
         // The open list is a root of its own and not part of the window's pixels. Pushed after
         // the window, it is painted over it.
         s.roots.push_back(list.GetDropList()->listWindow());
         return true;
       }},
      {"drop-down-list",
       [](GUI::HWND owner, UiThread&, CShotScene& s) {
         CControlWindow* w = NewWindow(s, owner, "Drop-down list");
         Label(s, w, "Oversampling");
         auto& list = s.Make<GUI::Widgets::CDropDownList>();
         if (!OnPanel(w, list, 120, 23))
           return false;
         for (const char* item : {"Off", "2x", "4x", "8x"})
           list.AddString(item);
         list.SetSelection(2);
         return true;
       }},
      {"button",
       [](GUI::HWND owner, UiThread&, CShotScene& s) {
         CControlWindow* w = NewWindow(s, owner, "Buttons");
         auto& ok = s.Make<GUI::Widgets::CButton>();
         auto& cancel = s.Make<GUI::Widgets::CButton>();
         ok.SetText("Ok");
         ok.SetDefault(true);
         cancel.SetText("Cancel");
         if (!OnPanel(w, ok, 75, 23))
           return false;
         // OnPanel has one fixed spot, so the second button is placed by hand: the first ends at
         // 20 + 75 = 95, and 105 leaves a gap of 10. This line is reached only when OnPanel
         // succeeded, so w is not null here.
         Place(cancel, 105, 30, 75, 23);
         return cancel.CreateNativeWindow(&w->content);
       }},
      {"action-button",
       [](GUI::HWND owner, UiThread&, CShotScene& s) {
         // The buttons are given the addresses of these actions, so the actions are made first and
         // live in the same scene.
         auto& apply = s.Make<Objects::CAction>(nullptr, false);
         apply.GetWritableInfo().SetName("Apply");
         auto& undo = s.Make<Objects::CAction>(nullptr, false);
         undo.GetWritableInfo().SetName("Undo");
         undo.SetEnabled(false); // greyed with its action
         CControlWindow* w = NewWindow(s, owner, "Action buttons");
         auto& applyButton = s.Make<GW::CGUISysActionButton>(&apply);
         auto& undoButton = s.Make<GW::CGUISysActionButton>(&undo);
         if (!OnPanel(w, applyButton, 75, 23))
           return false;
         Place(undoButton, 105, 30, 75, 23);
         return undoButton.CreateNativeWindow(&w->content);
       }},
      {"tab-widget",
       [](GUI::HWND owner, UiThread&, CShotScene& s) {
         CControlWindow* w = NewWindow(s, owner, "Tabs", 260, 130);
         auto& tabs = s.Make<GUI::Widgets::CTabWidget>();
         if (w == nullptr)
           return false;
         Place(tabs, 10, 10, 240, 110);
         if (!tabs.CreateNativeWindow(&w->content))
           return false;
         int index = 0;
         for (const char* title : {"General", "Input", "Output"}) {
           auto& page = s.Make<GUI::Widgets::CPanelWidget>();
           // Leaves 4 pixels around the page below the tab row: 232 is the tab widget's 240 less 4
           // on either side, and the height gives up the row and the same two margins.
           Place(page, 4, controls::TabBar::kRowHeight + 4, 232, 110 - controls::TabBar::kRowHeight - 8);
           tabs.AddTab(&page, title, 0);
           // The text below is created inside the page and needs the page's window, so each tab is
           // selected before its text is made. The index starts at 0 and follows the order of
           // adding.
           tabs.SelectTab(index++); // a page's window is made when it is first shown
           auto& text = s.Make<GUI::Widgets::CTextWidget>();
           text.SetText((std::string("The ") + title + " page").c_str());
           Place(text, 10, 10, 200, 16);
           if (!text.CreateNativeWindow(&page))
             return false;
         }
         // The loop ends with the last tab selected; index 1 brings "Input" to the front for the
         // picture.
         tabs.SelectTab(1);
         return true;
       }},
      {"scrollable-pane",
       [](GUI::HWND owner, UiThread&, CShotScene& s) {
         CControlWindow* w = NewWindow(s, owner, "Scrollable pane", 240, 150);
         auto& content = s.Make<GUI::Widgets::CPanelWidget>(); // outlives the pane
         auto& pane = s.Make<GUI::Widgets::CScrollablePane>();
         if (w == nullptr)
           return false;
         const int bar = controls::ScrollBar::kThickness;
         // The bar's thickness is added to the width so that the 200 pixel wide content fits
         // beside it.
         Place(pane, 10, 10, 200 + bar, 120);
         // Twenty rows of 20 pixels make the height of 400, of which the pane shows 120, or six
         // rows. The last text ends at 4 + 19 * 20 + 16 = 400, exactly at the bottom.
         content.SetSize(Core::C2DSize(200, 400));
         content.SetBackgroundColor(controls::syscolor::kWindow);
         pane.SetContent(&content, false);
         if (!pane.CreateNativeWindow(&w->content))
           return false;
         pane.ShowVerticalScrollBar(true);
         pane.SetVerticalStep(20);
         for (int row = 0; row < 20; ++row) {
           auto& text = s.Make<GUI::Widgets::CTextWidget>();
           text.SetText(("Row " + std::to_string(row + 1)).c_str());
           Place(text, 8, 4 + row * 20, 150, 16);
           text.CreateNativeWindow(&content);
         }
         // Two steps of 20 move the content up by 40, so the third text, at 4 + 2 * 20 = 44, ends
         // up 4 pixels below the pane's top edge.
         pane.ScrollVertically(2); // two line steps down: row 3 on top
         return true;
       }},
      {"param-fine-edit",
       [](GUI::HWND owner, UiThread&, CShotScene& s) {
         auto& q = s.Make<std::unique_ptr<Objects::CCaptureParam>>(Param("Resonance", 0, 10, 2));
         // The dialog takes a control and not the parameter, so this one stands between them. All
         // three stay in the scene, made in the order they depend on each other.
         auto& control = s.Make<DataModel::Controls::CParamControl>();
         control.Connect(q.get());
         auto& dialog = s.Make<GW::CGUISysParamFineEditDialog>(control);
         if (!dialog.Create(owner))
           return false;
         // The dialog is a top-level window itself, so it is the root to shoot and no panel window
         // is made for it.
         s.roots.push_back(GUI::FindWindow(dialog.GetHandle()));
         return true;
       }},
      {"string-fine-edit",
       [](GUI::HWND owner, UiThread&, CShotScene& s) {
         auto& name = s.Make<Objects::CCaptureString>("Lead vocal");
         auto& dialog = s.Make<GW::CGUISysStringFineEditDialog>(&name);
         dialog.SetWidth(140);
         if (!dialog.Create(owner))
           return false;
         s.roots.push_back(GUI::FindWindow(dialog.GetHandle()));
         return true;
       }},
      {"drop-down-dialog",
       [](GUI::HWND owner, UiThread&, CShotScene& s) {
         auto& dialog = s.Make<GUI::Dialogs::CDropDownDialog>();
         dialog.SetTitle("Choose a bank");
         dialog.SetMessage("Load the presets of:");
         for (const char* entry : {"Factory", "User & Shared", "Imported"})
           dialog.AddEntry(entry);
         if (!dialog.Create(owner))
           return false;
         s.roots.push_back(GUI::FindWindow(dialog.GetHandle()));
         return true;
       }},
      {"folder-dialog",
       [folder](GUI::HWND, UiThread& ui, CShotScene& s) {
         // The chooser is modal: it runs from a posted call and the shot is
         // taken of the root it opens; closing that window answers "no folder".
         struct CRun {
           GUI::Dialogs::CFolderSelectDialog dialog;
           // Stays -1 until Run returns, then becomes 1 for a chosen folder or 0 for none, so a
           // dialog still open is never taken for one that was closed.
           int answer = -1;
           char* chosen = nullptr;
           // Run hands its result out through this pointer, and the array is released here;
           // deleting null does nothing when no folder was chosen.
           ~CRun() { delete[] chosen; }
         };
         auto& run = s.Make<CRun>();
         run.dialog.SetInitialFolder((folder + "/Presets/").c_str());
         run.dialog.SetTitle("Choose the preset folder");
         CRun* r = &run;
         UiThread* thread = &ui;
         // Taken before the dialog is posted, so the editor window, already a root by now, is not
         // mistaken for the chooser.
         const std::vector<platform::gui::Window*> before = ui.tree().roots();
         // The chooser is recognised as a visible root that was not there before, and only while a
         // nested message loop is running. Outside that loop the result is empty, which means "not
         // up yet" to ready and "nothing to close" to close.
         auto opened = [thread, before] {
           std::vector<platform::gui::Window*> found;
           if (thread->nestingDepth() > 0)
             for (platform::gui::Window* root : thread->tree().roots())
               if (std::find(before.begin(), before.end(), root) == before.end() && root->isVisible())
                 found.push_back(root);
           return found;
         };
         s.ready = opened;
         s.close = [opened] {
           // The close message is posted, not handled on the spot, so this returns before the
           // dialog has answered. That is why the test goes on to poll closed().
           for (platform::gui::Window* root : opened())
             root->post(msg::kClose);
         };
         s.closed = [r] { return r->answer == 0 && r->chosen == nullptr; };
         // Posting lets the builder return at once; a direct call to Run would keep it inside the
         // modal loop until the dialog was closed. The scene must outlive the posted call, which
         // writes its answer through r.
         return ui.post([r] { r->answer = r->dialog.Run(nullptr, &r->chosen) ? 1 : 0; });
       }},
  };
}

/// The roots' pixels laid where they are over grey, with a margin.
bool ShootRoots(EditorHostWindow& host, const std::vector<std::uint64_t>& natives, const std::vector<Rect>& places,
                const std::string& name) {
  // Needs at least one root, and one place for each native id in the same order; the test's wait
  // ensures both.
  Rect all = places.front();
  for (const Rect& r : places)
    all = Rect{std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
               std::max(all.bottom, r.bottom)};
  // Ten pixels of margin on each side of the box around all roots. With roots whose left edges are
  // at 100 and 160, the first is drawn from x 10 and the second from x 70.
  SharedImage shot = SharedImage::allocate(all.width() + 20, all.height() + 20);
  if (shot.isEmpty())
    return false;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      shot.row(y)[x] = 0xFF808080u;
  for (std::size_t i = 0; i < natives.size(); ++i) {
    // Until the root shows more than the unpainted black and two captures in a row agree.
    Capture c, previous;
    bool havePrevious = false;
    const bool steady = waitUntil(
        [&] {
          // A capture that fails, has another size than the recorded bounds, or is black
          // throughout is tried again. A root that stays entirely black, or is resized after its
          // bounds were taken, therefore ends in a timeout.
          if (!host.capture(natives[i], c) || c.width != places[i].width() || c.height != places[i].height() ||
              std::all_of(c.pixels.begin(), c.pixels.end(), [](std::uint32_t p) { return (p & 0xFFFFFFu) == 0; }))
            return false;
          // The first usable capture can never pass, having nothing to be compared with, so at
          // least two are needed. This keeps a half painted window out of the picture.
          const bool same = havePrevious && previous.pixels == c.pixels;
          previous = c;
          havePrevious = true;
          return same;
        },
        std::chrono::milliseconds(10000));
    if (!steady)
      return false;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const int sx = places[i].left - all.left + 10 + x, sy = places[i].top - all.top + 10 + y;
        // The alpha byte is forced to opaque, whatever the capture holds there, so the grey
        // beneath never shows through a root.
        if (sx >= 0 && sy >= 0 && sx < shot.width() && sy < shot.height())
          shot.row(sy)[sx] = c.at(x, y) | 0xFF000000u;
      }
  }
  std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
  return writePngFile(PixelView::of(shot), std::string(LMX_SCREENSHOT_DIR) + "/wicker-" + name + ".png");
}

// Parameterised by the name alone, so the cases can be listed before the test has a temporary
// folder. The test then builds the table again with the real path.
class NativeControlShots : public ::testing::TestWithParam<std::string> {};

TEST_P(NativeControlShots, EachControlInItsWindowIsShot) {
  ASSERT_TRUE(privateServer());
  lmx::test::TempFolder folder("wicker-shots");
  // Parents come before their children, because mkdir does not create missing levels. The folder
  // chooser starts in Presets and so has two subfolders there.
  for (const char* d : {"/Presets", "/Presets/Factory", "/Presets/User", "/Samples"})
    ::mkdir((folder.path() + d).c_str(), 0700);
  const std::string name = GetParam();
  // Holds a copy, since the table is a temporary that is gone after the loop; the copied builder
  // carries its own copy of the folder path.
  std::optional<Case> chosen;
  for (const Case& c : Cases(folder.path()))
    if (name == c.name)
      chosen = c;
  ASSERT_TRUE(chosen);
  std::string error;
  auto host = EditorHostWindow::create(200, 100, "wicker controls host", error);
  ASSERT_TRUE(host) << error;
  X11Ui x;
  auto scene = std::make_unique<CShotScene>();
  platform::gui::Window* editor = nullptr;
  // The earlier service is remembered here and put back by the teardown, so the setting does not
  // leak into other tests of the same process.
  dialogs::DialogService* previous = dialogs::setDialogService(nullptr); // the drawn dialogs
  // Whatever the checks found, the windows go on their thread.
  struct CTeardown {
    X11Ui& x;
    std::unique_ptr<CShotScene>& scene;
    platform::gui::Window*& editor;
    dialogs::DialogService* previous;
    ~CTeardown() {
      if (scene && scene->close)
        x.run([&] { scene->close(); });
      x.run([&] {
        scene.reset();
        if (editor != nullptr)
          editor->destroy();
        GUI::CWidgetAdapter::DetachAll(); // module unload: the owner's adapter goes
      });
      dialogs::setDialogService(previous);
      x.stop();
    }
  } teardown{x, scene, editor, previous};
  ASSERT_TRUE(x.run([&] {
    ClassRegistry::add({"WickerX11ShotsEditor", 0, 0xFF404040u});
    CreateParams p;
    p.className = "WickerX11ShotsEditor";
    p.style = ws::kVisible;
    p.bounds = Rect::ofSize(0, 0, 200, 100);
    p.rootKind = RootKind::Embedded;
    p.nativeParent = host->windowId();
    editor = platform::gui::Window::create(*x.ui(), p);
    // Leaves only the lambda when it fails, before the null editor is used; the teardown checks
    // for that null too.
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(chosen->build(editor->handle(), *x.ui(), *scene)) << name;
  }));
  std::vector<std::uint64_t> natives;
  std::vector<Rect> places;
  // Until the popups and dialogs the case opens are up and have their native windows.
  ASSERT_TRUE(waitUntil(
      [&] {
        bool up = false;
        // Cleared on each poll so that ids and bounds always come from one and the same pass,
        // matched by index.
        natives.clear();
        places.clear();
        x.run([&] {
          std::vector<platform::gui::Window*> roots = scene->roots;
          if (scene->ready) {
            const std::vector<platform::gui::Window*> extra = scene->ready();
            if (extra.empty())
              return;
            // Popups and dialogs go after the builder's roots, so that they are painted on top.
            roots.insert(roots.end(), extra.begin(), extra.end());
          }
          for (platform::gui::Window* r : roots) {
            // A missing root or one without a native window yet counts as 0, and a single 0 keeps
            // the wait going.
            natives.push_back(r != nullptr ? x.backend().nativeWindow(r->handle()) : 0u);
            places.push_back(r != nullptr ? r->bounds() : Rect{});
          }
          up = !natives.empty() && std::find(natives.begin(), natives.end(), 0u) == natives.end();
        });
        return up;
      },
      std::chrono::milliseconds(10000)))
      << name;
  EXPECT_TRUE(ShootRoots(*host, natives, places, name)) << name;
  if (scene->close) {
    ASSERT_TRUE(x.run([&] { scene->close(); }));
    ASSERT_TRUE(waitUntil([&] {
      bool done = false;
      x.run([&] { done = scene->closed(); });
      return done;
    })) << name
        << " did not answer as closed";
    // The dialog has answered, so the teardown must not close it a second time.
    scene->close = {};
  }
}

std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  // Only the names are read and no builder runs, so the folder passed here is never used.
  for (const Case& c : Cases(""))
    names.push_back(c.name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(Each, NativeControlShots, ::testing::ValuesIn(CaseNames()), [](const auto& info) {
  // Test names may not contain hyphens, so "edit-box" is listed as "edit_box"; the picture's file
  // name keeps the hyphen.
  std::string n = info.param;
  for (char& ch : n)
    if (ch == '-')
      ch = '_';
  return n;
});

} // namespace
