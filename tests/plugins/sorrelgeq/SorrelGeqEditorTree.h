#pragma once
// The equalizer in process: its plug-in core over the embedded definitions
// and creator table, and its whole editor built from "UserInterface.xml" on
// the memory back end of a UI thread that the calling thread runs, joined to
// the core's interface base. The settings live in a configuration folder of
// the test's own. The same editor can instead be built on an X11 UI thread
// of its own, as a child root of a host's window (the differential readback
// of the two back ends).
#include "Plugin/CAudioWrapper.h"
#include "Core/CTextString.h"

#include <platform/gui/UiThread.h>
#include <platform/gui/memory/MemoryBackend.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nrv {
class CError;
class CObject;
class CRuler;
class CWindowRenderer;
} // namespace nrv

namespace sorrelgeqtest {

/// The first message of an error ("" for none), deleting it.
std::string message(nrv::CError* error);

/// Starts the module once per program (creators, resources, bank, graphics).
void startEqualizerModule();

/// A core that records the host's side of its edits.
class RecordingCore : public nrv::CAudioWrapper {
public:
    void onExtParamChanged(std::int32_t hostIndex, double value) override { automated.push_back({hostIndex, value}); }
    bool updateHostDisplay() override { return true; }
    void beginHostEdit(std::int32_t index) override { edits.push_back("begin " + std::to_string(index)); }
    void endHostEdit(std::int32_t index) override { edits.push_back("end " + std::to_string(index)); }

    std::vector<std::pair<std::int32_t, double>> automated;
    std::vector<std::string> edits;
};

/// One label of a ruler as laid out: its text and the centre of its view.
struct RulerLabel {
    std::string text;
    double centre = 0.0;
};

/// Where the editor's main window goes and how it draws.
struct EditorPlacement {
    /// 0: the memory back end on the calling thread; else the X window the
    /// main window is a child root of, on an X11 UI thread of its own.
    std::uint64_t x11Parent = 0;
    /// Sectors drawn at twice the density (pixel factor 2).
    bool retina = false;
    /// The UI scale the windows are laid out at (a module's open hands its
    /// editor the stored one; 1 as a host that fixes it).
    double visualScale = 1.0;
};

class EqualizerEditor {
public:
    explicit EqualizerEditor(const EditorPlacement& placement = {});
    ~EqualizerEditor();
    EqualizerEditor(const EqualizerEditor&) = delete;
    EqualizerEditor& operator=(const EqualizerEditor&) = delete;

    /// Runs the UI loop (timers, the connector's polls, paints) until done
    /// holds or the limit passes; whether done held. On X11 the UI thread
    /// runs on its own and done is polled.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5));
    /// A press and release of a pointer button (1 left, 4 and 5 the X
    /// buttons) at the middle of a view, through the back end's input;
    /// false when the view or the window is missing.
    bool click(nrv::CObject* view, std::uint32_t button);
    /// A pointer move to a window point through the back end's input (the
    /// hover it starts); false on X11 or without a window.
    bool pointAt(int x, int y);
    /// A left-button drag through the back end's input: a press at (x, y),
    /// a move to (x, y + dy) for each dy in turn, each pumped before the
    /// next, and (unless hold) the release at the last; false on X11 or
    /// without a window.
    bool drag(int x, int y, const std::vector<int>& dys, bool hold = false);
    /// Keys typed into the window with the keyboard focus through the back
    /// end's input: each character's press (with its character) and release,
    /// then the key finish (a virtual key: Return, Escape) unless 0; false on
    /// X11 or without a window.
    bool type(const std::string& text, std::uint32_t finish);
    /// Presented pixels in a window rectangle whose three channels all
    /// exceed a level (light text on the dark scheme); -1 without a picture.
    int lightPixels(int left, int top, int right, int bottom, int level) const;
    /// Writes the window's presented pixels as a PNG; false when there are none.
    bool writePng(const std::string& path) const;
    /// The window's presented pixels on the memory back end (empty on X11).
    platform::gui::SharedImage presented() const;
    /// A window's presented pixels (the main window or a popup) on the
    /// memory back end; empty on X11 or when the window is missing.
    platform::gui::SharedImage pictureOf(const nrv::CWindowRenderer* window) const;
    /// Writes a picture as an opaque PNG; false when it is empty.
    static bool writePng(const platform::gui::SharedImage& image, const std::string& path);
    /// Runs body on the editor's UI thread and waits for it.
    bool onUiThread(const std::function<void()>& body);
    /// The object at a path from the editor's root ("ui.main-window...").
    nrv::CObject* find(const char* path) const;
    /// The visible labels of a ruler, left to right (top to bottom).
    std::vector<RulerLabel> labelsOf(const char* rulerPath) const;
    /// A core parameter's value (group, element).
    double value(const char* param, std::int32_t group, std::int32_t element) const;
    /// The text of a string parameter (group 0, element 0); empty when none.
    std::string text(const char* param) const;
    /// The bytes of a raw-data parameter (group 0, element 0); empty when none.
    std::vector<std::uint8_t> raw(const char* param) const;

    RecordingCore* core = nullptr;
    nrv::CObject* root = nullptr;
    nrv::CWindowRenderer* renderer = nullptr;
    std::vector<std::string> errors;

private:
    void buildTree(const EditorPlacement& placement);

    nrv::CObject* instance = nullptr;
    platform::gui::MemoryBackend* memory = nullptr;
    std::unique_ptr<platform::gui::UiThread> ui;
    std::uint32_t time = 10000;
};

} // namespace sorrelgeqtest
