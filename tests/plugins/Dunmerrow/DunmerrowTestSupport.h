#pragma once
// Helpers of the Dunmerrow process tests: the reverb's tags registered, a
// wide-range real parameter bound to a slot, signal measures (finite,
// subnormal, peak); the decay measures come from ReverbDecay.h.
#include "ModuleTestSupport.h"
#include "ReverbDecay.h"

#include <string>
#include <vector>

namespace dunmerrowtest {

/// The module engine's tags and the reverb's own, once per process.
void registerTags();

/// A real parameter of the rig's definition over [-1e6, 1e6] with one
/// value per element and an alloc slot for it.
void realParam(moduletest::Rig& rig, const char* name, int slot, const std::string& defValues,
               processtest::Attrs slotAttrs = {});

bool allFinite(const std::vector<double>& v);
/// Values that are neither zero nor normal.
std::size_t subnormalCount(const std::vector<double>& v);
double peak(const std::vector<double>& v, std::size_t from = 0, std::size_t to = ~std::size_t(0));

} // namespace dunmerrowtest
