#pragma once
// Helpers of the view-area tests: a debug-log capture, a handler that
// records every report, and short names for registers.
#include "Core/CDebugLog.h"
#include "UI/ViewArea/CViewArea.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nrvtest {

using nrv::CViewArea;
using Reg = nrv::CViewArea::Reg;

/// Every entry of an error as UTF-8, then deletes it; empty for success.
inline std::vector<std::string> entries(nrv::CError* error)
{
    std::vector<std::string> out;
    if (!error)
        return out;
    for (std::uint32_t i = 0; i < error->count(); ++i)
        out.push_back(error->entry(i).toUtf8());
    delete error;
    return out;
}

/// The first entry of an error ("" for success), deleting the error.
inline std::string message(nrv::CError* error)
{
    auto all = entries(error);
    return all.empty() ? std::string() : all[0];
}

/// Collects every debug-log text while it lives.
class LogCapture : public nrv::CLogSink {
public:
    LogCapture() { nrv::setLogSink(this); }
    ~LogCapture() override { nrv::setLogSink(nullptr); }
    void receive(const char* text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

/// Records the reports of one area; can fail on demand.
class RecordingHandler : public nrv::CViewAreaUpdateHandler {
public:
    struct Report {
        nrv::CRealRect total, clip;
    };
    nrv::CError* handleViewAreaUpdate(const nrv::CRealRect& total, const nrv::CRealRect& clip) override
    {
        reports.push_back({total, clip});
        if (sequence)
            sequence->push_back(this);
        if (failReport)
            return nrv::addError(nullptr, "test/Handler", 7, nrv::sharedEmptyString(), "report failed");
        return nrv::CViewAreaUpdateHandler::handleViewAreaUpdate(total, clip);
    }
    nrv::CError* updateCompactSize() override
    {
        ++measures;
        if (failMeasure)
            return nrv::addError(nullptr, "test/Handler", 9, nrv::sharedEmptyString(), "measure failed");
        if (onMeasure)
            onMeasure();
        return nullptr;
    }
    std::vector<Report> reports;
    int measures = 0;
    bool failReport = false;
    bool failMeasure = false;
    std::function<void()> onMeasure;
    /// When set, every report appends this handler (order across handlers).
    std::vector<const RecordingHandler*>* sequence = nullptr;
};

/// A tree of areas with one recording handler each; the root is destroyed
/// last.
class AreaTree {
public:
    AreaTree() { root = add(nullptr, false); }
    ~AreaTree()
    {
        for (std::size_t i = areas.size(); i-- > 1;)
            areas[i].reset();
        areas[0].reset();
    }
    CViewArea* add(CViewArea* parent, bool scrollable = false)
    {
        handlers.push_back(std::make_unique<RecordingHandler>());
        areas.push_back(std::make_unique<CViewArea>(handlers.back().get(), parent, scrollable));
        return areas.back().get();
    }
    RecordingHandler& handlerOf(const CViewArea* area)
    {
        for (std::size_t i = 0; i < areas.size(); ++i)
            if (areas[i].get() == area)
                return *handlers[i];
        return *handlers[0];
    }
    /// Destroys one (non-root) area now.
    void remove(CViewArea* area)
    {
        for (auto& a : areas)
            if (a.get() == area)
                a.reset();
    }
    nrv::CViewAreaContext& context() { return *root->context(); }
    /// Sets a register to a constant.
    void set(CViewArea* area, Reg r, float v) { context().setConstant(area->reg(r), v); }
    /// Flushes and expects success.
    bool flush()
    {
        nrv::CError* error = root->flushPendingUpdates();
        bool ok = !error;
        nrv::discardError(error);
        return ok;
    }

    CViewArea* root = nullptr;
    std::vector<std::unique_ptr<RecordingHandler>> handlers;
    std::vector<std::unique_ptr<CViewArea>> areas;
};

inline bool contains(const nrv::CViewAreaContext::CAreaList* list, const CViewArea* area)
{
    if (!list)
        return false;
    for (CViewArea* a : *list)
        if (a == area)
            return true;
    return false;
}

inline std::size_t countIn(const nrv::CViewAreaContext::CAreaList* list, const CViewArea* area)
{
    std::size_t n = 0;
    if (list)
        for (CViewArea* a : *list)
            n += a == area;
    return n;
}

} // namespace nrvtest
