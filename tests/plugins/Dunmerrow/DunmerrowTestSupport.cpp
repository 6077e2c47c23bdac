/*
 * Registers the creators a test rig needs to build the reverb from its definition tree, adds
 * parameters to such a definition, and measures the sample vectors that come out. Registration is
 * guarded by process-wide state; the measures keep none.
 */
#include "DunmerrowTestSupport.h"

#include "Audio/Filters/CAudioFilterGenArray.h"
#include "DunmerrowCreators.h"
#include "Core/CApplication.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dunmerrowtest {

void registerTags()
{
    // Runs on every call, ahead of the guard below.
    moduletest::registerModuleTags();
    static bool done = false;
    if (done)
        return;
    // Set before the registrations, so a failed one is reported once and not tried again:
    // ASSERT_EQ leaves only this function, and the caller carries on.
    done = true;
    ASSERT_EQ(processtest::message(nrv::registerDunmerrowCreators()), "");
    // The framework's array tags; another test program part may have them.
    nrv::CCreatorFunction creator;
    const nrv::CClassRecord* record;
    // Looking up the array tag alone decides for both tags, so whoever registers it must register
    // the item tag too.
    if (!nrv::CApplication::findCreator(nrv::CTextString("audio:fltgen-array"), creator, record)) {
        ASSERT_EQ(processtest::message(nrv::registerCreator(nrv::CTextString("audio:fltgen-array"),
                                                            &nrv::CAudioFilterGenArray::create,
                                                            &nrv::objectClassRecord())),
                  "");
        ASSERT_EQ(processtest::message(nrv::registerCreator(nrv::CTextString("audio:fltgen-array-item"),
                                                            &nrv::CAudioFilterGenArrayItem::create,
                                                            &nrv::objectClassRecord())),
                  "");
    }
}

void realParam(moduletest::Rig& rig, const char* name, int slot, const std::string& defValues,
               processtest::Attrs slotAttrs)
{
    rig.tree.add(rig.definition, "audio:param", name,
                 {{"element-size", "1"},
                  {"converter", "real"},
                  {"min-values", "-1000000"},
                  {"max-values", "1000000"},
                  {"def-values", defValues},
                  {"is-global", "true"}});
    // The slot finds its parameter by this name, which must match the one added above.
    slotAttrs.push_back({"param-name", name});
    slotAttrs.push_back({"index", std::to_string(slot)});
    rig.tree.add(rig.definition, "audio:param-alloc", (std::string("slot-") + name).c_str(), slotAttrs);
}

bool allFinite(const std::vector<double>& v)
{
    // An empty vector counts as finite.
    for (double x : v)
        if (!std::isfinite(x))
            return false;
    return true;
}

std::size_t subnormalCount(const std::vector<double>& v)
{
    std::size_t n = 0;
    // The comparison adds 1 or 0: 1e-310 counts, 0.0 does not.
    for (double x : v)
        n += std::fpclassify(x) == FP_SUBNORMAL;
    return n;
}

double peak(const std::vector<double>& v, std::size_t from, std::size_t to)
{
    double p = 0;
    // The range is half-open and cut at the vector's end; an empty one gives 0. fmax passes over a
    // NaN, so only allFinite reveals it.
    for (std::size_t i = from; i < v.size() && i < to; ++i)
        p = std::fmax(p, std::fabs(v[i]));
    return p;
}

} // namespace dunmerrowtest
