/*
 * Carries drags out of a widget's window and hands drags over it to the widget's targets.
 * Outgoing, a press on a source arms mPress, a long enough move turns it into DoDragDrop, and a
 * session then reads the source's formats through a provider while the loop runs; the source hears
 * EndDrag last. Incoming, one object bound to the native window hit-tests each session call
 * against the target list and remembers the target it last entered. The window keeps a bare
 * pointer to that object, so the binding has to follow the window handle and the target list.
 */
#include "Wicker/GUI/CWin32DragDropHelper.h"

#include "Wicker/GUI/CDragDataClipboard.h"
#include "Wicker/GUI/CDragDropMouseEvent.h"
#include "Wicker/GUI/CWin32DragDropObjects.h"

#include <platform/gui/Keys.h>
#include <platform/gui/UiThread.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>

namespace Wicker::GUI {

namespace {

// Guards gLoop. DoDragDrop copies the function under the lock and calls it after unlocking, so a
// loop may itself call SetDragLoop without a deadlock.
std::mutex gLoopMutex;
CWin32DragDropHelper::TDragLoop gLoop;

/// The source's formats as the session reads them: through the drag's data
/// object, which renders a format on its first request into its store
/// (the session asks each at most once; the store answers any later ask).
/// Files and text are also named in the platform's forms, which other
/// programs are offered (the X11 back end's XDND source): the dropped-files
/// block as it is, the text up to its NUL.
class CSourceProvider : public platform::gui::DragDataProvider {
public:
  // Keeps a plain reference and adds no count, so the data object must outlive the provider.
  explicit CSourceProvider(Win32DragDataObject& data) : mData(data) {}
  std::vector<std::string> formats() const override {
    std::vector<std::string> names;
    Win32DataObjectFormatsIter it(&mData);
    for (it.First(); !it.IsEnd(); it.Next()) {
      // The enumerator walks the store first and the source's names after it, so a format that has
      // already been rendered turns up twice.
      if (std::find(names.begin(), names.end(), it.GetValue()) == names.end())
        names.emplace_back(it.GetValue());
    }
    // Platform names follow the framework names and are added for formats on offer: a source with
    // kTextFormat alone yields that name and then kText.
    for (const auto& [framework, platformName] : kPlatformForms)
      if (std::find(names.begin(), names.end(), framework) != names.end())
        names.emplace_back(platformName);
    return names;
  }
  // Returns false and leaves bytes as they were when the data object cannot supply the format.
  bool data(std::string_view format, std::vector<std::uint8_t>& bytes) override {
    std::string name(format);
    bool text = false;
    for (const auto& [framework, platformName] : kPlatformForms)
      if (format == platformName) {
        // Set for the platform's text name alone; a request by the framework's own name gets the
        // block uncut.
        text = framework == std::string_view(System::IClipboard::kTextFormat);
        name = framework;
      }
    Win32DataObjectClipboard clipboard(&mData);
    std::unique_ptr<Core::IConstBuffer> buffer(clipboard.GetData(name.c_str()));
    if (!buffer)
      return false;
    const auto* first = static_cast<const std::uint8_t*>(buffer->GetData());
    const auto* last = first + buffer->GetSize();
    // Without a NUL the search ends at last and the whole block is copied. The three bytes 'a',
    // 'b', 0 come out as two.
    bytes.assign(first, text ? std::find(first, last, std::uint8_t(0)) : last);
    return true;
  }

private:
  static constexpr std::pair<std::string_view, std::string_view> kPlatformForms[] = {
      {System::IClipboard::kFileDropFormat, platform::gui::dragformat::kDroppedFiles},
      {System::IClipboard::kTextFormat, platform::gui::dragformat::kText},
  };
  Win32DragDataObject& mData;
};

/// Releases a component object at the end of a scope.
struct CReleaser {
  // The deleter gives back one count instead of deleting, because the drop source holds a count on
  // the data object too.
  void operator()(Win32::IUnknown* object) const {
    if (object != nullptr)
      object->Release();
  }
};

} // namespace

/// The window's drop handling in the tree's sessions: the first target hit
/// at the point takes the drag.
class CWin32DragDropHelper::CWindowTarget : public platform::gui::DropTarget {
public:
  explicit CWindowTarget(CWin32DragDropHelper& helper) : mHelper(helper) {}

  std::uint32_t dragEnter(platform::gui::DragData& data, const platform::gui::DragState& state) override {
    return Track(data, state);
  }
  std::uint32_t dragOver(platform::gui::DragData& data, const platform::gui::DragState& state) override {
    return Track(data, state);
  }
  // Covers a drag that goes away without a drop; a target left in mCurrent would get DragOver
  // instead of DragEnter in the next drag.
  void dragLeave() override {
    if (mCurrent != nullptr)
      mCurrent->DragLeave();
    mCurrent = nullptr;
  }
  std::uint32_t drop(platform::gui::DragData& data, const platform::gui::DragState& state) override {
    IDragDropTarget* target = TargetAt(state);
    if (target != mCurrent && mCurrent != nullptr)
      mCurrent->DragLeave();
    // Cleared before the target is asked, so each return below leaves no current target behind.
    mCurrent = nullptr;
    if (target == nullptr)
      return platform::gui::dropop::kNone;
    CDragDataClipboard clipboard(data);
    CDragDropMouseEvent event(KeyStateOf(state.modifiers), Core::C2DPoint(state.x, state.y));
    const std::uint32_t allowed = state.allowed & kDragAll;
    if (target->QueryDrop(clipboard, event, allowed) == kDragNone) {
      // A refusing target gets DragLeave in place of Drop, so it still learns that the drag is
      // over.
      target->DragLeave();
      return platform::gui::dropop::kNone;
    }
    return target->Drop(clipboard, event, allowed) & kDragAll;
  }

private:
  IDragDropTarget* TargetAt(const platform::gui::DragState& state) const {
    return mHelper.FindDropTarget(Core::C2DPoint(state.x, state.y));
  }

  // Turns a position into leave, enter or over by comparing the hit with mCurrent. Moving from A
  // to B sends A DragLeave and B DragEnter, and the next call sends B DragOver. Moving from A to
  // an empty spot sends A DragLeave and answers 0.
  std::uint32_t Track(platform::gui::DragData& data, const platform::gui::DragState& state) {
    IDragDropTarget* target = TargetAt(state);
    CDragDataClipboard clipboard(data);
    CDragDropMouseEvent event(KeyStateOf(state.modifiers), Core::C2DPoint(state.x, state.y));
    const std::uint32_t allowed = state.allowed & kDragAll;
    if (target != mCurrent) {
      if (mCurrent != nullptr)
        mCurrent->DragLeave();
      mCurrent = target;
      return target != nullptr ? target->DragEnter(clipboard, event, allowed) & kDragAll : 0;
    }
    return target != nullptr ? target->DragOver(clipboard, event, allowed) & kDragAll : 0;
  }

  CWin32DragDropHelper& mHelper;
  IDragDropTarget* mCurrent = nullptr;
};

// Defined here because the unique_ptr member needs CWindowTarget to be a complete type, which the
// header only declares.
CWin32DragDropHelper::CWin32DragDropHelper() = default;

CWin32DragDropHelper::~CWin32DragDropHelper() {
  // Unbinds while mWindowTarget still exists; the native window would otherwise keep a pointer to
  // a destroyed object.
  Revoke();
}

// The swap leaves the previous loop in the parameter, which is returned. Passing an empty function
// uninstalls the loop.
CWin32DragDropHelper::TDragLoop CWin32DragDropHelper::SetDragLoop(TDragLoop loop) {
  std::lock_guard<std::mutex> lock(gLoopMutex);
  std::swap(gLoop, loop);
  return loop;
}

void CWin32DragDropHelper::AddDragSource(IDragDropSource* source) {
  if (source != nullptr && std::find(mSources.begin(), mSources.end(), source) == mSources.end())
    mSources.push_back(source);
}

void CWin32DragDropHelper::RemoveDragSource(IDragDropSource* source) {
  std::erase(mSources, source);
  // An armed press holds the bare source pointer that the next OnMouseMove would use.
  if (mPress && mPress->source == source)
    mPress.reset();
}

void CWin32DragDropHelper::AddDropTarget(IDragDropTarget* target) {
  if (target == nullptr || std::find(mTargets.begin(), mTargets.end(), target) != mTargets.end())
    return;
  mTargets.push_back(target);
  if (mTargets.size() == 1)
    Register();
}

void CWin32DragDropHelper::RemoveDropTarget(IDragDropTarget* target) {
  std::erase(mTargets, target);
  if (mTargets.empty())
    Revoke();
}

void CWin32DragDropHelper::SetWindow(HWND window) {
  // Must come before mWindow changes hands: Register does nothing while mRegistered is still set.
  Revoke();
  mWindow = window;
  // The press point is in the old window's client coordinates.
  mPress.reset();
  if (!mTargets.empty())
    Register();
}

void CWin32DragDropHelper::Register() {
  platform::gui::Window* window = FindWindow(mWindow);
  if (window == nullptr || mRegistered != kNoWindow)
    return;
  if (!mWindowTarget)
    mWindowTarget = std::make_unique<CWindowTarget>(*this);
  platform::gui::setDropTarget(*window, mWindowTarget.get());
  mRegistered = mWindow;
}

void CWin32DragDropHelper::Revoke() {
  if (mRegistered == kNoWindow)
    return;
  // The window may be gone already (NcDestroy done): then there is nothing
  // to unbind.
  if (platform::gui::Window* window = FindWindow(mRegistered)) {
    // Unbinds just our own target; one that somebody else has set on the window since then stays.
    if (platform::gui::dropTargetOf(*window) == mWindowTarget.get())
      platform::gui::setDropTarget(*window, nullptr);
  }
  mRegistered = kNoWindow;
}

IDragDropSource* CWin32DragDropHelper::FindDragSource(Core::C2DPoint point) const {
  for (IDragDropSource* source : mSources)
    if (source->HitTest(point))
      return source;
  return nullptr;
}

IDragDropTarget* CWin32DragDropHelper::FindDropTarget(Core::C2DPoint point) const {
  for (IDragDropTarget* target : mTargets)
    if (target->HitTest(point))
      return target;
  return nullptr;
}

Core::C2DPoint CWin32DragDropHelper::ScreenToClient(Win32::POINTL point) const {
  platform::gui::Window* window = FindWindow(mWindow);
  if (window == nullptr)
    return Core::C2DPoint(point.x, point.y);
  const platform::gui::Rect root = window->root().bounds();
  // With the root's left edge at 100 and rootX at 20, screen x 150 becomes client x 30.
  return Core::C2DPoint(point.x - root.left - window->rootX(), point.y - root.top - window->rootY());
}

bool CWin32DragDropHelper::OnButtonDown(Core::C2DPoint point, std::uint32_t keyState) {
  // A press that hits no source also disarms the one before it.
  mPress.reset();
  if (IDragDropSource* source = FindDragSource(point)) {
    mPress = CPress{point, source, keyState};
    return true;
  }
  return false;
}

bool CWin32DragDropHelper::OnMouseMove(Core::C2DPoint point, std::uint32_t keyState) {
  if (!mPress)
    return false;
  const int dx = std::abs(point.GetX() - mPress->point.GetX());
  const int dy = std::abs(point.GetY() - mPress->point.GetY());
  // kDragSize / 2 is 2, so a move of 2 on both axes stays a click, while 3 on either axis alone
  // starts the drag.
  if (dx <= kDragSize / 2 && dy <= kDragSize / 2)
    return false;
  IDragDropSource* source = mPress->source;
  const Core::C2DPoint at = mPress->point;
  // Disarmed before the loop runs, so a move that arrives during the drag cannot start a second
  // one. Source and point are copied first because the reset destroys them.
  mPress.reset();
  CDragDropMouseEvent event(keyState, at);
  DoDragDrop(*source, event);
  return true;
}

// EndDrag is called once on each path, also when BeginDrag offers nothing or no loop can run, so a
// source can pair its setup with it.
std::uint32_t CWin32DragDropHelper::DoDragDrop(IDragDropSource& source, IMouseEvent& event) {
  const std::uint32_t allowed = source.BeginDrag(event) & kDragAll;
  if (allowed == kDragNone) {
    source.EndDrag(kDragNone);
    return kDragNone;
  }
  TDragLoop loop;
  {
    std::lock_guard<std::mutex> lock(gLoopMutex);
    loop = gLoop;
  }
  platform::gui::UiThread* thread = platform::gui::UiThread::current();
  platform::gui::Window* window = FindWindow(mWindow);
  std::uint32_t result = kDragNone;
  // An installed loop can do without a window, but the back end's loop needs one for its root
  // handle.
  if (thread != nullptr && (loop || window != nullptr)) {
    // The drag's objects: its data object and the source's side of the loop.
    std::unique_ptr<Win32DragDataObject, CReleaser> data(new Win32DragDataObject(&source));
    std::unique_ptr<CWin32DropSource, CReleaser> dropSource(new CWin32DropSource(*this, data.get()));
    // Lets GiveFeedback find the source through GetPendingDragSource, since mPress is already
    // reset when a move started the drag.
    mDragged = &source;
    CSourceProvider provider(*data);
    platform::gui::DragSession session(thread->tree(), provider, allowed);
    // What the target under the pointer would do reaches the source as the
    // drop source's feedback.
    session.setFeedback([&](std::uint32_t operation) { dropSource->GiveFeedback(operation); });
    // Without an installed loop the back end runs it (the X11 one grabs the
    // pointer for the window's root; one that cannot grab ends at once).
    const bool ran =
        loop ? loop(session) : (thread->backend().runDragLoop(window->root().handle(), session), session.finished());
    // A loop that fails gives the source a refused drag, never a half state.
    if (ran && session.finished())
      result = session.result() & kDragAll;
    mDragged = nullptr;
  }
  // Runs after the block above has released the session, the provider and this method's counts on
  // the drag's objects.
  source.EndDrag(result);
  return result;
}

// Left button with Control gives 0x01 | 0x08 = 0x09.
std::uint32_t CWin32DragDropHelper::KeyStateOf(std::uint32_t modifiers) {
  namespace mods = platform::gui::mods;
  std::uint32_t keys = 0;
  keys |= (modifiers & mods::kLButton) != 0 ? 0x01u : 0u;
  keys |= (modifiers & mods::kRButton) != 0 ? 0x02u : 0u;
  keys |= (modifiers & mods::kShift) != 0 ? 0x04u : 0u;
  keys |= (modifiers & mods::kControl) != 0 ? 0x08u : 0u;
  keys |= (modifiers & mods::kMButton) != 0 ? 0x10u : 0u;
  keys |= (modifiers & mods::kAlt) != 0 ? CDragDropMouseEvent::kAlt : 0u;
  return keys;
}

} // namespace Wicker::GUI
