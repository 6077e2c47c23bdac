#pragma once
// A collector that exports through a private slot manager, with the four
// parameters its labels are made of: the export slot and colour per group
// (8 reals), the group names (8 texts) and the instance name. Group 0
// exports through slot 2 as "Vocals (Main)" in colour 5; the others export
// nothing (other export-slot values may be given).
#include "Audio/Params/CAudioEnv.h"
#include "Audio/Params/CAudioParam.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Viz/CAudioVizCollector.h"
#include "ConverterFixture.h"

#include <map>
#include <string>

namespace viztest {

using Labels = std::map<int, std::string>;

struct ExportFixture {
    explicit ExportFixture(nrv::CAudioVizSlotManager& manager, const char* exportSlots = "3,0,0,0,0,0,0,0");
    /// One element of group 0 of a real parameter, through the full change
    /// path; with direct the audio-side copy is made at once (no pending
    /// change is queued), as on the thread that runs the audio side.
    static void setReal(nrv::CAudioParam& param, std::int32_t element, double value, bool direct = false);
    static void setText(nrv::CAudioParam& param, std::int32_t element, const char* text);
    /// The labels a writeExportSlotNames body of the collector carries.
    static Labels labelsOf(nrv::CAudioVizCollector& viz);

    audiotest::ConverterTree conv;
    nrv::CAudioEnv env;
    nrv::CAudioParamCollector paramCollector;
    nrv::CAudioVizCollector viz;
    nrv::CAudioParam* exportSlot = nullptr;
    nrv::CAudioParam* colour = nullptr;
    nrv::CAudioParam* groupNames = nullptr;
    nrv::CAudioParam* instanceName = nullptr;
};

} // namespace viztest
