#pragma once
// Preset managers over the real audio side of the interface fixture: a
// store in a temporary folder shared by every manager of the test, the
// window's queued event bridge (the store's notices arrive when deliver
// runs), a recorder in place of the file dialog, and error events recorded
// as the manager's attribute "last-error".
#include "ParamBindingFixture.h"

#include "AudioTestSupport.h"
#include "Core/CAppData.h"
#include "UI/Presets/CPresetManager.h"

#include <string>
#include <vector>

namespace presettest {

using Texts = std::vector<std::string>;

class Fixture {
public:
    Fixture();
    ~Fixture();
    /// A manager with bank and preset lists ("banks", "presets"), the eleven
    /// buttons (under "bb" and "pb") and the error commands; extra
    /// attributes come after the defaults and win.
    nrv::CPresetManager* open(const char* name, const audiotest::Attrs& extra = {}, bool withBankList = true);
    /// Delivers the base's answers and the bridged events until both rest.
    void settle();
    Texts paragraphs(nrv::CTextView* list) const;
    Texts banks(nrv::CPresetManager& m) const { return paragraphs(m.bankList()); }
    Texts presets(nrv::CPresetManager& m) const { return paragraphs(m.presetList()); }
    /// Selects the bank paragraph as a click would (then the refresh).
    void selectBank(nrv::CPresetManager& m, std::int32_t paragraph);
    void selectPreset(nrv::CPresetManager& m, std::int32_t paragraph);
    /// Runs the event (an "on-…" event is notified, as the dialog does),
    /// then settles.
    std::string run(nrv::CPresetManager& m, const char* event, const audiotest::Attrs& args = {});
    /// Stores user banks, each a name and preset names, the presets
    /// captured from gains 1, 2, … in order.
    void storeBanks(const std::vector<std::pair<std::string, Texts>>& banks);
    /// The stored item's bytes ("" none).
    std::string storedBytes();
    std::string lastError(nrv::CPresetManager& m) const;
    /// Gives the master registry's gains n groups (all at 0), as an
    /// editor of a multi-channel instance sees them.
    void useGroups(std::int32_t n);
    /// Captures the current state as a preset of the name.
    void capture(nrv::CAudioPreset& preset, double gain, const char* name);

    nrv::CAppDataLocal store;
    std::string folder;
    uiparamtest::Editor t;
    uiparamtest::QueuedEventBridge* bridge = nullptr;
    static inline std::vector<nrv::CFileDialogRequest> requests;
};

} // namespace presettest
