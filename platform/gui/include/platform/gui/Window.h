// The window tree: roots (native windows of the back end) and virtual child
// windows (rectangles inside their root), each with one handler that receives
// message-shaped events in the Win32 orders.
//
// The orders this tree keeps (its contract):
//  1. Create before the window is visible; -1 from Create aborts creation
//     (Destroy and NcDestroy follow and create() gives nullptr).
//  2. Destroy parent-first, NcDestroy child-first.
//  3. setBounds() delivers Move, then Size, before it returns.
//  4. Paint last and coalesced: one update region per window, EraseBkgnd
//     before Paint, parents before children.
//  5. Capture routes every mouse event to the captor.
//  6. NcHitTest runs top-down; HTTRANSPARENT falls through to the window below.
//  7. Double clicks only for classes with CS_DBLCLKS: same button, within
//     500 ms and a 4x4 px square, timed by the events' timestamps.
//  8. One MouseLeave per trackMouse() (tracking a window the pointer is not
//     over again while its leave still waits in the queue adds none); Hover
//     after 400 ms in a 4x4 px square.
//  9. SetFocus/KillFocus carry the other window's handle; Activate and
//     ActivateApp follow the roots' keyboard focus.
// 10. Char follows KeyDown.
// 11. SetCursor (wParam the window under the pointer, lParam the hit-test
//     code in the low word and the mouse message in the high word) goes to
//     the window under the pointer before each mouse move and press while no
//     window has the capture. Left to the default handling a child asks its
//     parent; a root answers 0 and leaves the cursor as it is (Windows would
//     show the class cursor: these classes have none).
#pragma once

#include "platform/gui/Backend.h"
#include "platform/gui/HostEdge.h"
#include "platform/gui/Msg.h"
#include "platform/gui/PaintContext.h"
#include "platform/gui/Region.h"

#include <platform/os/MessageQueue.h>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::gui {

class UiThread;
class Window;

/// Window style bits (WS_).
namespace ws {
inline constexpr std::uint32_t kPopup = 0x80000000u;
inline constexpr std::uint32_t kChild = 0x40000000u;
inline constexpr std::uint32_t kVisible = 0x10000000u;
inline constexpr std::uint32_t kDisabled = 0x08000000u;
inline constexpr std::uint32_t kClipSiblings = 0x04000000u;
inline constexpr std::uint32_t kClipChildren = 0x02000000u;
} // namespace ws

/// Class style bits (CS_).
namespace cs {
inline constexpr std::uint32_t kVRedraw = 0x0001;
inline constexpr std::uint32_t kHRedraw = 0x0002;
inline constexpr std::uint32_t kDblClks = 0x0008;
inline constexpr std::uint32_t kOwnDC = 0x0020;
inline constexpr std::uint32_t kSaveBits = 0x0800;
inline constexpr std::uint32_t kDropShadow = 0x00020000;
} // namespace cs

/// Print flags (PRF_) in lParam of msg::kPrint, whose wParam is the
/// PaintContext to print into.
namespace prf {
inline constexpr std::uint32_t kCheckVisible = 0x01;
inline constexpr std::uint32_t kNonClient = 0x02;
inline constexpr std::uint32_t kClient = 0x04;
inline constexpr std::uint32_t kEraseBkgnd = 0x08;
inline constexpr std::uint32_t kChildren = 0x10;
} // namespace prf

/// trackMouse() flags (TME_).
namespace tme {
inline constexpr std::uint32_t kHover = 0x1;
inline constexpr std::uint32_t kLeave = 0x2;
inline constexpr std::uint32_t kCancel = 0x80000000u;
} // namespace tme

inline constexpr std::uint32_t kHoverDefaultMs = 400;
inline constexpr std::uint32_t kDoubleClickMs = 500;
inline constexpr std::int32_t kDoubleClickSize = 4;
inline constexpr std::int32_t kHoverSize = 4;

/// What a class is here: a name, style bits and a background colour.
struct WindowClass {
  std::string name;
  std::uint32_t style = 0;
  /// ARGB filled by the default EraseBkgnd; nullopt leaves the pixels alone.
  std::optional<std::uint32_t> background;
};

enum class ClassResult { Added, AlreadyExists, Invalid };

/// The process-wide class-name registry (RegisterClass/UnregisterClass). Names
/// are compared exactly. Any thread.
class ClassRegistry {
public:
  /// AlreadyExists when the name is taken (the registered class is kept);
  /// Invalid for an empty name.
  static ClassResult add(const WindowClass& windowClass);
  static bool remove(const std::string& name);
  static std::optional<WindowClass> find(const std::string& name);
};

/// The window's one handler. Its result is the message's result; what it does
/// not handle it gives to window.defaultProc(msg) (DefWindowProc).
using WindowProc = std::function<std::int64_t(Window&, const Msg&)>;

struct CreateParams {
  std::string className; ///< must be registered
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  Rect bounds;              ///< in the parent's client coordinates (roots: the native parent's)
  Window* parent = nullptr; ///< nullptr makes a root
  RootKind rootKind = RootKind::Embedded;
  std::uint64_t nativeParent = 0;
  bool takesFocus = false; ///< a popup root's (RootSpec::takesFocus)
  WindowProc proc;
  std::int64_t createParam = 0; ///< lParam of NcCreate and Create
};

/// One window. Made, used and destroyed on its UI thread only. A pointer stays
/// valid until NcDestroy has been delivered; handles stay unique for the
/// process, and find() of a destroyed handle gives nullptr.
class Window {
public:
  /// NcCreate (0 aborts), Create (-1 aborts), then Move and Size, then shown
  /// when ws::kVisible is set. nullptr on abort, for an unknown class, a
  /// destroyed parent, a failed root or from a thread without a UiThread.
  static Window* create(UiThread& thread, const CreateParams& params);

  WindowHandle handle() const { return mHandle; }
  UiThread& thread() const { return mThread; }
  Window* parent() const { return mParent; }
  Window& root();
  bool isRoot() const { return mParent == nullptr; }
  RootKind rootKind() const { return mRootKind; }
  /// The native parent a root was made in (effEditOpen's window); 0 for children.
  std::uint64_t nativeParent() const { return mNativeParent; }
  /// Bottom to top.
  const std::vector<Window*>& children() const { return mChildren; }
  const std::string& className() const { return mClass.name; }
  std::uint32_t classStyle() const { return mClass.style; }
  std::uint32_t style() const { return mStyle; }
  void setStyle(std::uint32_t style) { mStyle = (style & ~ws::kVisible) | (mStyle & ws::kVisible); }
  std::uint32_t exStyle() const { return mExStyle; }
  bool isAlive() const { return !mDestroyed; }

  /// In the parent's client coordinates.
  Rect bounds() const { return mBounds; }
  Rect clientRect() const { return {0, 0, mBounds.width(), mBounds.height()}; }
  /// Move and Size (those that changed) before it returns; repaints what moved.
  void setBounds(const Rect& bounds);
  /// A root the user (or a window manager) moved: its place becomes (x, y)
  /// without asking the back end for it, and Move follows when it changed.
  void movedFromOutside(std::int32_t x, std::int32_t y);
  /// A hidden top-level root moves into a native parent (XReparentWindow) at
  /// (x, y) and is an embedded root from then on; Move follows when the place
  /// changed, and all of it repaints. False for other windows, a parent the
  /// back end refuses, or a back end that cannot.
  bool reparent(std::uint64_t nativeParent, std::int32_t x, std::int32_t y);
  /// The client origin in its root's coordinates.
  std::int32_t rootX() const;
  std::int32_t rootY() const;

  void show(bool visible);
  bool isVisible() const { return (mStyle & ws::kVisible) != 0; }
  /// Visible with every ancestor.
  bool isShown() const;
  /// A disabled window and its descendants take no input: disabling one
  /// takes the capture from inside it, neither the capture nor the focus
  /// can be set inside it, and clicks, wheel and keys meant for it are
  /// dropped while it stays so.
  void enable(bool enabled);
  /// Enabled with every ancestor.
  bool takesInput() const;
  bool isEnabled() const { return (mStyle & ws::kDisabled) == 0; }
  /// Puts the window above its siblings.
  void raise();
  /// SetParent for a child: it goes on top of parent's children (of this
  /// root or another of the thread), its bounds kept as numbers in the new
  /// parent's client area; both places repaint. False for a root, a parent
  /// that is this window or inside it, another thread's window, or once
  /// either is being destroyed.
  bool setParent(Window& parent);
  /// A root's opacity (255 opaque), as the system composes its window
  /// (SetLayeredWindowAttributes' alpha). False for a child, which its
  /// owner composes with its own alpha, and once destroyed.
  bool setOpacity(std::uint8_t alpha);
  /// SetWindowText: every window keeps its title; a root's also reaches the
  /// window manager. False once destroyed.
  bool setTitle(const std::string& title);
  const std::string& title() const { return mTitle; }
  /// The frame a window manager gives a top-level root. False for a child
  /// and once destroyed.
  bool setFrame(const RootFrame& frame);
  /// An embedded root whose host's window continues its bottom edge: each
  /// present that repainted the whole last row gives the native parent the
  /// row's commonest colour (HostEdge.h). False for other windows.
  bool setEdgeOnHost(bool on);

  /// Destroy (parent first) and NcDestroy (children first); releases capture
  /// and focus; the object goes once no handler of it runs any more.
  void destroy();

  /// Adds the rectangle (client coordinates; whole client when nullptr) to the
  /// update region. Without ws::kClipChildren the children under it repaint too.
  void invalidate(const Rect* rect = nullptr);
  void invalidate(const Region& region);
  void validate();
  const Region& updateRegion() const { return mUpdate; }
  /// UpdateWindow: paints this window now when its update region is not empty.
  void update();
  /// The context of the EraseBkgnd/Paint in progress; nullptr outside them.
  PaintContext* paintContext() const { return mPaint; }

  /// The handler, called directly (SendMessage on the same thread).
  std::int64_t send(std::uint32_t id, std::uint64_t wParam = 0, std::int64_t lParam = 0);
  /// Queued for the handler (PostMessage). False once destroyed.
  bool post(std::uint32_t id, std::uint64_t wParam = 0, std::int64_t lParam = 0);
  /// Where other threads send and post to this window.
  const platform::os::MessageTarget& target() const { return mTarget; }
  /// Print (DefWindowProc's WM_PRINT): the window paints into another
  /// context, given as wParam with prf:: flags in lParam: EraseBkgnd and
  /// PrintClient (wParam the context, which paintContext() also answers
  /// meanwhile), then the visible children with their origin and clip.
  std::int64_t defaultProc(const Msg& msg);
  void setProc(WindowProc proc) { mProc = std::move(proc); }
  /// The handler in place (GetWindowLongPtr's GWLP_WNDPROC): what a subclass
  /// keeps and calls for what it does not handle itself.
  const WindowProc& proc() const { return mProc; }

  /// SetTimer: Timer (wParam = id) every interval (at least 1 ms, no catch-up);
  /// the same id restarts the timer. False once destroyed.
  bool setTimer(std::uint64_t id, std::chrono::milliseconds interval);
  bool killTimer(std::uint64_t id);

  void setCapture();
  void setFocus();
  /// SetCursorPos in client coordinates: the back end moves the system
  /// pointer there. False once destroyed or when the back end cannot.
  bool warpPointer(std::int32_t x, std::int32_t y);
  /// ClientToScreen for placing a popup: a client point on the screen, the
  /// root's place read from the system (Backend::rootScreenOrigin: right
  /// for an editor embedded in a host's windows), else its bounds' corner.
  std::pair<std::int32_t, std::int32_t> toScreen(std::int32_t x, std::int32_t y);
  /// TRACKMOUSEEVENT with tme:: flags; hoverMs 0 means the default 400 ms.
  void trackMouse(std::uint32_t flags, std::uint32_t hoverMs = 0);

  /// A keyed slot per window for the frameworks' objects (what window
  /// properties are on Windows). nullptr when unset.
  void setSlot(const void* key, void* value);
  void* slot(const void* key) const;

private:
  friend class WindowTree;
  Window(UiThread& thread, WindowHandle handle, WindowClass cls, const CreateParams& params);

  std::int64_t dispatch(const Msg& msg);
  void print(PaintContext* context, std::uint32_t flags);

  UiThread& mThread;
  WindowHandle mHandle;
  WindowClass mClass;
  std::uint32_t mStyle;
  std::uint32_t mExStyle;
  Rect mBounds;
  Window* mParent;
  RootKind mRootKind;
  std::uint64_t mNativeParent;
  std::vector<Window*> mChildren;
  WindowProc mProc;
  Region mUpdate;
  bool mErase = false;
  PaintContext* mPaint = nullptr;
  bool mDestroying = false; // Destroy/NcDestroy under way
  bool mDestroyed = false;  // NcDestroy delivered
  int mDispatchDepth = 0;
  platform::os::MessageTarget mTarget;
  std::map<std::uint64_t, std::uint32_t> mTimers; // caller's id -> queue timer id
  // A window holds a slot or two: a short list beats a hash map.
  std::vector<std::pair<const void*, void*>> mSlots;
  std::string mTitle;
  // Roots only.
  SharedImage mBackBuffer;
  Region mDamage;
  bool mEdgeOnHost = false;
  HostEdge mHostEdge;
};

/// The windows of one UI thread and the state input routing needs: capture,
/// focus, the pointer, double-click and hover/leave tracking. Owned by the
/// UiThread; UI thread only.
class WindowTree {
public:
  explicit WindowTree(UiThread& thread);
  ~WindowTree();
  WindowTree(const WindowTree&) = delete;
  WindowTree& operator=(const WindowTree&) = delete;

  Window* find(WindowHandle handle) const;
  std::vector<Window*> roots() const;
  Window* capture() const { return mCapture; }
  void releaseCapture();
  Window* focus() const { return mFocus; }
  /// GetCursorPos: the pointer on the screen as the back end reads it now;
  /// without an answer, where the last pointer event put it (a root's
  /// bounds standing for its place).
  std::pair<std::int32_t, std::int32_t> pointerOnScreen() const;
  /// The root holding the keyboard focus (as the back end reports it).
  Window* activeRoot() const { return mActiveRoot; }

  /// A back end's event for one of its roots. Events for unknown or destroyed
  /// roots, coordinates outside the signed 16-bit range and empty or negative
  /// rectangles are ignored.
  /// While the innermost nested loop of the thread is ending (its condition
  /// became true in a handler) events are held, and handed on in their order
  /// by replayHeld() once that loop has returned.
  void dispatchInput(WindowHandle root, const InputEvent& event);
  /// Dispatches the held events while no nested loop is ending.
  void replayHeld();
  bool hasHeld() const { return !mHeld.empty(); }
  /// Whether a window took the last key event dispatched: false when KeyDown
  /// (with its Char) or KeyUp, or their Sys forms, all reached defaultProc,
  /// or no window had the key. Back ends hand keys nobody took to the host.
  bool lastKeyTaken() const { return mKeyTaken; }
  /// The mods:: state of the pointer event being dispatched (the last one
  /// outside dispatch): what GetKeyState would say at that message.
  std::uint32_t modifiers() const { return mModifiers; }
  /// The character of the KeyDown being dispatched, as the back end's layout
  /// and input method made it (an XIM-composed one included; what ToUnicode
  /// would say at that message); 0 for none, during KeyUp and outside a key.
  char32_t keyCharacter() const { return mKeyCharacter; }
  /// Where a root's client origin was on the screen when the pointer event
  /// being dispatched happened (the event's screen point less its root
  /// point); for an embedded root (placed in its host's coordinates), any
  /// other root, or outside a pointer event, its bounds' corner. Client points plus this origin are the event's screen
  /// points even while the root moves under a drag.
  void eventOrigin(const Window& root, std::int32_t& left, std::int32_t& top) const;
  /// What turns the points of eventOrigin into the screen's for root, as of
  /// its last pointer event with a screen position: (0, 0) for a top-level
  /// root, the host window's place on the screen for an embedded one. False
  /// when no such event has reached root yet.
  bool screenOffset(const Window& root, std::int32_t& dx, std::int32_t& dy) const;
  /// Where root's client origin is on the screen by the pointer event being
  /// dispatched to it, when that event told (the server's answer of the
  /// moment, no round trip); false otherwise.
  bool eventScreenOrigin(const Window& root, std::int32_t& left, std::int32_t& top) const;

  /// One paint pass: every window with a non-empty update region, parents
  /// first; then the damage of each root is presented. True when anything painted.
  bool paintAll();
  bool needsPaint() const;
  /// Counts the paint passes: the same number for every paint of one pass,
  /// so a window painting can tell what an earlier window of the pass left
  /// in the back buffer.
  std::uint64_t paintPass() const { return mPaintPass; }
  /// Destroys every root (thread shutdown).
  void destroyAll();
  /// Frees windows whose NcDestroy is done and no handler runs.
  void collect();
  std::uint32_t now() const;

private:
  friend class Window;

  Window* add(std::unique_ptr<Window> window);
  void destroyTree(Window& window);
  void sendDestroy(Window& window);
  void sendNcDestroy(Window& window);
  void forget(Window& window);
  Region visibleRegion(const Window& window) const; // root coordinates
  void paintWindow(Window& window);
  // Before a root's present: its host's window takes its bottom edge's colour.
  void showEdgeOnHost(Window& root);
  void invalidateBelow(Window& window, const Region& rootArea);
  Window* hitTest(Window& window, std::int32_t x, std::int32_t y, std::uint32_t time);
  std::int64_t mHitCode = 0; // NcHitTest's answer of the last window hitTest found
  void pointerEvent(Window& root, const InputEvent& e);
  void pointerEventAt(Window& root, const InputEvent& e); // under mEventOrigin
  void keyEvent(Window& root, const InputEvent& e);
  void focusEvent(Window& root, bool in);
  void setCaptureTo(Window* window);
  void setFocusTo(Window* window);
  // Takes the capture from inside window (being disabled).
  void withdrawInput(const Window& window);
  void trackMouse(Window& window, std::uint32_t flags, std::uint32_t hoverMs);
  void checkTracking(std::uint32_t time);
  void startHoverTimer();

  UiThread& mThread;
  std::unordered_map<WindowHandle, std::unique_ptr<Window>> mWindows;
  std::vector<Window*> mRootOrder;
  std::vector<std::unique_ptr<Window>> mGraveyard;
  Window* mCapture = nullptr;
  Window* mFocus = nullptr;
  Window* mActiveRoot = nullptr;
  // Pointer and tracking, in root coordinates of mPointerRoot.
  WindowHandle mPointerRoot = 0;
  std::int32_t mPointerX = 0;
  std::int32_t mPointerY = 0;
  WindowHandle mPointerWindow = 0;
  std::uint32_t mModifiers = 0;
  char32_t mKeyCharacter = 0;
  // The root of the pointer event being dispatched and its origin then.
  struct EventOrigin {
    WindowHandle root = 0;
    std::int32_t left = 0;
    std::int32_t top = 0;
    // The root's place on the screen as the event gave it (x_root less x).
    bool onScreen = false;
    std::int32_t screenLeft = 0;
    std::int32_t screenTop = 0;
  } mEventOrigin;
  // The last pointer event's screen offset, per root that had one.
  struct ScreenOffset {
    WindowHandle root = 0;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
  } mScreenOffset;
  struct Click {
    WindowHandle window = 0;
    std::uint32_t button = 0;
    std::uint32_t time = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool armed = false;
  } mLastClick;
  struct Track {
    WindowHandle window = 0;
    bool leave = false;
    bool hover = false;
    std::uint32_t hoverMs = kHoverDefaultMs;
    std::uint32_t hoverStart = 0;
    std::int32_t anchorX = 0; // root coordinates
    std::int32_t anchorY = 0;
  } mTrack;
  int mActiveDispatches = 0; // handlers running anywhere in the tree
  bool mKeyTaken = false;    // the last key event's verdict
  struct HeldInput {
    WindowHandle root;
    InputEvent event;
  };
  std::deque<HeldInput> mHeld;
  std::uint64_t mPaintPass = 0;
  // Windows forgotten so far: a pass that saw none go uses the windows it
  // listed without looking their handles up again.
  std::uint64_t mForgotten = 0;
  // The outermost pass's lists, kept between passes (a pass inside a
  // handler's nested loop makes its own).
  struct PaintEntry {
    Window* window;
    WindowHandle handle;
  };
  std::vector<Window*> mPaintStack;
  std::vector<PaintEntry> mPaintOrder;
  int mPaintDepth = 0;
  bool mKeyDefaulted = false; // a key message of the dispatch in progress reached defaultProc
  platform::os::MessageTarget mHoverTarget;
  std::uint32_t mHoverTimer = 0;
  // The window whose at-once MouseLeave is queued and not yet handled.
  WindowHandle mLeaveQueued = 0;
};

} // namespace platform::gui
