#pragma once
// The multiband process: built in place of a definition's ordinary process
// when the definition sets "is-multiband". It splits every input port into
// bands with crossover sub-processes ("multiband-lp", optional
// "multiband-hp" and "multiband-pre") and runs one instance of the
// definition's ordinary process per band (element index = band index); the
// band processes are the node's children and feed its consumers, where
// their channels sum. With a high-pass definition the bands form a cascade
// (band k takes band k-1's high-pass output; the top band takes it
// unfiltered), without one every band filters the node's input in parallel.
// The band count follows "multiband-count-param" and the ascending
// frequencies below half the sample rate of "multiband-freq-param".
//
// Audio thread. The block step walks a flat list; bands change only when
// the ports, the count or the frequencies change (then it allocates and
// creates or deletes sub-processes). Band counts are held to kMaxBands.
#include "Audio/Process/CAudioProcessBase.h"

namespace nrv {

class CAudioProcessMB : public CAudioProcessBase {
public:
    /// Most bands; larger counts from the parameter are held here.
    static constexpr std::int32_t kMaxBands = 64;

    struct CBand : CCheckedObject {
        CBand() = default;
        CBand(const CBand&) = delete;
        CBand& operator=(const CBand&) = delete;
        /// Deletes the band process, then the high-pass, low-pass and pre processes.
        ~CBand();
        std::int32_t index = 0;
        CSmallArray<std::uint8_t, 32> portFlags;
        CSmallArray<CAudioProcessBase*, 4> preProcesses;
        CSmallArray<CAudioProcessBase*, 4> lowPassProcesses;
        CSmallArray<CAudioProcessBase*, 4> highPassProcesses;
        CAudioProcessBase* bandProcess = nullptr;
    };

    CAudioProcessMB();
    ~CAudioProcessMB() override;

    /// Watches both parameters and finds the crossover definitions; fails
    /// without "multiband-freq-param", "multiband-count-param" or a usable
    /// "multiband-lp".
    CError* init() override;
    void prepare() override;
    void updateStructure() override;
    void process() override;
    void disconnectAll() override;

    std::uint32_t bandCount() const { return bands.size(); }
    const CBand& band(std::uint32_t i) const { return *bands[i]; }
    /// Sub-processes in run order (tests).
    std::uint32_t subProcessCount() const { return subProcesses.size() - 1; }
    CAudioProcessBase* subProcess(std::uint32_t i) const { return subProcesses[i]; }
    /// The band count the parameters ask for now.
    std::int32_t requestedBands() const;

private:
    CAudioProcessBase* create(const CAudioProcessDefBase* def, const CTextString* subName, std::int32_t element);
    static void drop(CAudioProcessBase*& process);
    void syncBandPorts(CBand& record, bool top, const CSmallArray<std::uint8_t, 32>& mask);
    void addBandPort(CBand& record, std::int32_t port, bool top);
    void removeBandPort(CBand& record, std::int32_t port, bool top);
    void setBandCount(std::int32_t count);
    void appendBand(bool top);
    void deleteBand(bool top);
    void rebuildList();
    CAudioProcessBase* highPassOf(std::int32_t bandIndex, std::int32_t port) const;

    CTextString lowPassName;
    CTextString highPassName;
    CTextString preName;
    CTextString bandName;
    const CAudioParamStorage* freqValues = nullptr;
    std::int32_t freqMask = 0;
    const CAudioParamStorage* countValues = nullptr;
    std::int32_t countMask = 0;
    /// Null-terminated.
    CSmallArray<CAudioProcessBase*, 6> subProcesses;
    CSmallArray<std::uint8_t, 32> portMask;
    CSmallArray<CBand*, 4> bands;
    const CAudioProcessDefBase* preDef = nullptr;
    const CAudioProcessDefBase* lowPassDef = nullptr;
    const CAudioProcessDefBase* highPassDef = nullptr;
};

} // namespace nrv
