// The window-layer tests' application: the shared creator rows, the window
// layer's rows, the test's tick log, a view that fills itself with a grey
// and one that fills itself with its first colour.
#include "Graphics/CColor.h"
#include "UI/Render/BitmapKernels.h"
#include "UI/Render/CSectorMap.h"
#include "UI/Views/CView.h"
#include "UI/Views/CViewColorTable.h"
#include "Graphics/NrvGraphicsResources.h"
#include "UI/Window/CWindowCreatorRows.h"
#include "ViewTreeSupport.h"
#include "WindowTestSupport.h"

#include <vector>

namespace windowtest {
namespace {
nrv::CError* tickLogged(nrv::CObject* object, nrv::CAttrMap&)
{
    const std::string name = object->getShortName().toUtf8();
    tickLog().push_back(name);
    if (onTick() && onTick()(name))
        return nrv::addError(nullptr, "tests/nrv/UI/WindowTestMain", __LINE__, object->getFullName(),
                             nrv::CTextString("tick failed"));
    return nullptr;
}
} // namespace

nrv::CObject* createTickLog()
{
    return new nrv::CObject();
}

void registerTickLog(nrv::CClassRecord& record)
{
    nrv::registerObjectClass(record);
    record.addArgEvent("on-tick", &tickLogged);
}

namespace {
/// Fills its clip area with the grey of its "level" attribute (read on the
/// window's thread before the pass; the workers only read the copy).
class FillView : public nrv::CView {
public:
    bool prepareDraw() override
    {
        level = std::int32_t(getAttrDouble(nrv::CTextString("level")));
        return true;
    }
    void drawContent(nrv::CSectorDrawContext& context) const override
    {
        nrv::CSectorRect r;
        if (!render().clipArea(0)->getSectorRect(context.sectorColumn, context.sectorRow, context.clipRect, r))
            return;
        nrv::CColor grey;
        nrv::buildLinearRamp(grey, 255, 255, 255);
        context.target->fillRect({r.x, r.y, r.width, r.height}, grey, level, 1.0);
    }
    std::int32_t level = 0;
};
/// Fills its clip area with shade 200 of its table's first colour (the
/// fill applies the colour's opacity; the record is taken on the window's thread before the
/// pass; the workers only read it).
class SwatchView : public nrv::CView {
public:
    bool prepareDraw() override
    {
        colour = &colorTable()->getColor(0);
        return true;
    }
    void drawContent(nrv::CSectorDrawContext& context) const override
    {
        nrv::CSectorRect r;
        if (!colour ||
            !render().clipArea(0)->getSectorRect(context.sectorColumn, context.sectorRow, context.clipRect, r))
            return;
        context.target->fillRect({r.x, r.y, r.width, r.height}, *colour, 200, 1.0);
    }
    const nrv::CColor* colour = nullptr;
};
} // namespace

nrv::CObject* createFillView()
{
    return new FillView;
}

void registerFillView(nrv::CClassRecord& record)
{
    nrv::CView::registerHandlers(record);
}

nrv::CObject* createSwatchView()
{
    return new SwatchView;
}
} // namespace windowtest

namespace {
class WindowApplication : public ::testing::Environment {
public:
    void SetUp() override
    {
        viewtest::registerDefinition("SharedData.xml", "<shared/>");
        static std::vector<nrv::CCreatorTableEntry> rows = [] {
            std::uint32_t count = 0;
            const nrv::CCreatorTableEntry* window = nrv::windowCreatorRows(count);
            std::vector<nrv::CCreatorTableEntry> all(window, window + count);
            all.push_back({"test:tick-log", &windowtest::createTickLog, &windowtest::registerTickLog});
            all.push_back({"test:fill-view", &windowtest::createFillView, &windowtest::registerFillView});
            all.push_back({"test:swatch-view", &windowtest::createSwatchView, &windowtest::registerFillView});
            return all;
        }();
        static nrv::CCreatorTable table(rows.data(), std::uint32_t(rows.size()));
        ASSERT_EQ(nrvtest::message(nrv::CApplication::init(table.entries(), nullptr)), "");
        // The generated image sets, as a module registers them.
        nrvgfx::registerGraphicsResources();
    }
    void TearDown() override { nrv::CApplication::finalize(); }
};
} // namespace

[[maybe_unused]] ::testing::Environment* const kWindowEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowApplication());
