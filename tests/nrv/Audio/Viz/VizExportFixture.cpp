/*
 * Builds a collector that exports through the caller's slot manager, and gives tests short ways to
 * change its parameters and read its labels back. The constructor connects environment, parameter
 * collector and visualisation collector, binds the four parameters, and only then turns the export
 * on under a fresh instance id. Changes go through the parameters' own calls, and labels are
 * decoded from the collector's written bytes.
 */
#include "VizExportFixture.h"

#include "Audio/Params/CAudioParamDef.h"
#include "Core/CMemoryReader.h"
#include "Core/CWriteSeqBuffer.h"

#include <gtest/gtest.h>

namespace viztest {
namespace {

// Definition and parameter may have different names: the parameter is found under its full path,
// the definition under its short name. If the definition fails, the test is marked as failed and
// the parameter comes back without info.
nrv::CAudioParam* boundParam(ExportFixture& f, const char* defName, const char* name, const audiotest::Attrs& attrs)
{
    std::string error;
    nrv::CAudioParamDef* def = f.conv.addDef(defName, attrs, &error);
    EXPECT_EQ(error, "");
    nrv::CAudioParam* p = f.paramCollector.obtainParam(nrv::CTextString(name));
    if (def)
        p->setInfo(&def->getInfo(), nullptr, nullptr);
    return p;
}

} // namespace

ExportFixture::ExportFixture(nrv::CAudioVizSlotManager& manager, const char* exportSlots)
{
    paramCollector.setEnv(&env);
    viz.setup(&env, &paramCollector, nullptr);
    const audiotest::Attrs real = {
        {"element-size", "1"}, {"converter", "real"}, {"min-values", "0"}, {"max-values", "48"}};
    // The list is taken by value, so the shared base attributes stay unchanged and can serve the
    // next parameter.
    auto with = [](audiotest::Attrs attrs, const char* defaults) {
        attrs.push_back({"def-values", defaults});
        return attrs;
    };
    exportSlot = boundParam(*this, "export-slot", "export-slot", with(real, exportSlots));
    colour = boundParam(*this, "export-colour", "export-colour", with(real, "5,1,1,1,1,1,1,1"));
    const audiotest::Attrs text = {{"element-size", "1"}, {"data-type", "string"}, {"converter", "text"}};
    groupNames =
        boundParam(*this, "group-names", "plugin.modMain.io-params.group-names", with(text, "Main,Side,3,4,5,6,7,8"));
    instanceName = boundParam(*this, "instance-name", "plugin.modMain.instance-name", with(text, "Vocals"));
    viz.enableExport(&manager, manager.nextInstanceId(), nrv::CTextString("export-slot"),
                     nrv::CTextString("export-colour"));
}

void ExportFixture::setReal(nrv::CAudioParam& param, std::int32_t element, double value, bool direct)
{
    nrv::CAudioParamChange change;
    change.first = element;
    change.count = 1;
    change.format = param.currentValues().getFormat();
    // The change carries plain pointers, here to this function's own argument and to the
    // parameter's data, so it must not be used after applyChange returns.
    change.values = &value;
    change.data = &param.currentValues().getData();
    nrv::CAudioParamChangeContext context;
    context.direct = direct;
    param.applyChange(change, nullptr, &context);
}

void ExportFixture::setText(nrv::CAudioParam& param, std::int32_t element, const char* text)
{
    param.setStringValue(0, element, nrv::CTextString(text), nullptr, nullptr, nullptr);
}

Labels ExportFixture::labelsOf(nrv::CAudioVizCollector& viz)
{
    nrv::CWriteSeqBuffer out;
    EXPECT_EQ(viz.writeExportSlotNames(out), nullptr);
    nrv::CByteArray bytes;
    out.detachData(bytes);
    nrv::CMemoryReader in(bytes.data(), std::int32_t(bytes.size()));
    std::uint32_t count = 0;
    EXPECT_EQ(in.readUInt32(count), nullptr);
    Labels labels;
    // The body is a count followed by pairs of slot and label. A slot sent twice would leave only
    // its last label in the map.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t slot = 0;
        nrv::CTextString label;
        EXPECT_EQ(in.readUInt32(slot), nullptr);
        EXPECT_EQ(in.readString(label), nullptr);
        labels[int(slot)] = label.toUtf8();
    }
    return labels;
}

} // namespace viztest
