#pragma once
// The base of the small filters that tests of the framework's filter
// machinery define: no product description of its own, fixed channel
// counts, no clone. A test derives, declares its parameters and overrides
// what it records (header only; the test links wicker_dsp).
#include "Wicker/Audio/DSP/CBaseCoreDSPFilter.h"
#include "Wicker/PluginInfo/CFilterProductInfo.h"
#include "Wicker/PluginInfo/CProcessInfo.h"

namespace lmx::test {

class CTestFilter : public Wicker::Audio::DSP::CBaseCoreDSPFilter {
public:
    explicit CTestFilter(int inputs = 1, int outputs = 1) : mProcessInfo(inputs, outputs) {}

    Wicker::Audio::DSP::IFilter* Clone() const override { return nullptr; }
    const Wicker::Audio::DSP::CFilterProductInfo& GetProductInfo() const override
    {
        static const Wicker::Audio::DSP::CFilterProductInfo info("", "", "", "", "", 0, "");
        return info;
    }
    const Wicker::Audio::DSP::CProcessInfo& GetProcessInfo() const override { return mProcessInfo; }

private:
    Wicker::Audio::DSP::CProcessInfo mProcessInfo;
};

} // namespace lmx::test
