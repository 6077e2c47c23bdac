#pragma once
// The reverb in process: its plug-in core over the embedded definitions and
// creator table, and its whole editor built from "UserInterface.xml" on the
// memory back end of a UI thread that the calling thread runs, joined to
// the core's interface base. The settings live in a configuration folder of
// the test's own.
#include "Plugin/CAudioWrapper.h"

#include <platform/gui/UiThread.h>
#include <platform/gui/memory/MemoryBackend.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nrv {
struct CCreatorTableEntry;
class CError;
class CObject;
class CWindowRenderer;
} // namespace nrv

namespace dunmerrowtest {

/// The reverb's rows, the framework's shared ones it keeps and its editor's
/// window rows, merged as the module merges them.
const nrv::CCreatorTableEntry* creators();

/// The first message of an error ("" for none), deleting it.
std::string message(nrv::CError* error);

/// A window's picture as an opaque PNG at path (its pixels carry no alpha),
/// the folders made first.
bool writeOpaquePng(const platform::gui::SharedImage& image, const std::string& path);

/// A core with a host that takes every request and records nothing.
class HeadlessCore : public nrv::CAudioWrapper {
public:
    void onExtParamChanged(std::int32_t, double) override {}
    bool updateHostDisplay() override { return true; }
    void beginHostEdit(std::int32_t) override {}
    void endHostEdit(std::int32_t) override {}
};

class ReverbEditor {
public:
    /// The scale the editor's windows are drawn at: the design's (1, as a
    /// host that fixes it), or the one stored in the settings, which the
    /// windows compute themselves when, as in the module's own open, no
    /// host scale is given ("VisualScale" 0).
    enum class Scale { Design, Stored };

    explicit ReverbEditor(Scale scale = Scale::Design);
    ~ReverbEditor();
    ReverbEditor(const ReverbEditor&) = delete;
    ReverbEditor& operator=(const ReverbEditor&) = delete;

    /// Runs the UI loop (timers, the connector's polls, paints) until done
    /// holds or the limit passes; whether done held.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5));
    /// A press and release of the left pointer button at the middle of a
    /// view, through the back end's input, a second after the last gesture
    /// (never a double click); false when the view or its window is missing.
    bool click(nrv::CObject* view);
    /// A press and release of a pointer button at (x, y) of a window of the
    /// editor (the main window or a popup), through the back end's input.
    bool clickAt(nrv::CWindowRenderer* window, int x, int y, int button = 1);
    /// Wheel notches (positive away from the user) with the pointer at
    /// (x, y) of a window of the editor.
    bool wheelAt(nrv::CWindowRenderer* window, int x, int y, int notches);
    /// The pointer moved to (x, y) of a window of the editor, no button held.
    bool pointAt(nrv::CWindowRenderer* window, int x, int y);
    /// A left-button drag from the middle of a view by (dx, dy) pixels in
    /// ten moves, in the window the view is drawn in (the main window or a
    /// popup); false when the view or its window is missing.
    bool drag(nrv::CObject* view, int dx, int dy);
    /// The same drag with modifier keys held (platform::gui::mods bits);
    /// whileHeld runs after the last move, before the button is released.
    bool drag(nrv::CObject* view, int dx, int dy, std::uint32_t modifiers, const std::function<void()>& whileHeld);
    /// The open popup windows whose root view came from the run-time
    /// template tag (e.g. "ui:mode-editor").
    std::vector<nrv::CWindowRenderer*> popups(const char* tag) const;
    /// The main window's pixels as last presented (0xAARRGGBB); empty
    /// when the window is missing.
    platform::gui::SharedImage mainPicture() const;
    /// A window's pixels as last presented (the main window or a popup);
    /// empty when the window is missing.
    platform::gui::SharedImage pictureOf(const nrv::CWindowRenderer* window) const;
    /// The object at a path from the editor's root ("ui.main-window...").
    nrv::CObject* find(const char* path) const;
    /// A core parameter's value (group 0, element).
    double value(const char* param, std::int32_t element = 0) const;
    /// The text of a string parameter (group 0, element 0); empty when none.
    std::string text(const char* param) const;

    HeadlessCore* core = nullptr;
    nrv::CObject* root = nullptr;
    std::vector<std::string> errors;

private:
    /// Injects one pointer event at (x, y) into the window and runs the loop dry.
    bool inject(nrv::CWindowRenderer* window, platform::gui::InputKind kind, int x, int y, std::uint32_t button,
                std::uint32_t modifiers = 0);

    nrv::CObject* instance = nullptr;
    nrv::CWindowRenderer* renderer = nullptr;
    platform::gui::MemoryBackend* memory = nullptr;
    std::uint32_t time = 10000;
    std::unique_ptr<platform::gui::UiThread> ui;
};

} // namespace dunmerrowtest
