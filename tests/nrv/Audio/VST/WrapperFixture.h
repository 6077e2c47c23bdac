#pragma once
// The plug-in core in process over the equalizer's definition data: the
// module start-up runs once per test program with the equalizer's identity
// and resources, and each fixture builds one core instance whose host
// requests are recorded.
#include "Audio/VST/CAudioWrapper.h"

#include <string>
#include <vector>

namespace wrappertest {

/// Starts the module once (creators, resources, "SharedData.xml").
void startModule();

class TestWrapper : public nrv::CAudioWrapper {
public:
    void onExtParamChanged(std::int32_t hostIndex, double value) override { automated.push_back({hostIndex, value}); }
    bool updateHostDisplay() override
    {
        ++displayUpdates;
        return true;
    }
    void beginHostEdit(std::int32_t index) override { edits.push_back("begin " + std::to_string(index)); }
    void endHostEdit(std::int32_t index) override { edits.push_back("end " + std::to_string(index)); }
    void onMidiEvent(const nrv::CAudioEvent& event) override
    {
        midi.push_back(event.position);
        nrv::CAudioWrapper::onMidiEvent(event);
    }

    std::vector<std::pair<std::int32_t, double>> automated;
    std::vector<std::string> edits;
    std::vector<std::int32_t> midi;
    int displayUpdates = 0;
};

/// A core after init and finishInit, 48 kHz, formats set, resumed.
struct Instance {
    explicit Instance(int channels = 2, bool is64 = false);
    ~Instance();
    TestWrapper* wrapper = nullptr;
    std::string error;
};

} // namespace wrappertest
