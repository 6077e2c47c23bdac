#pragma once

// The reductions of a multiple parameter link, by their markup names.

namespace Wicker::DataModel::Objects {

/// Reduces count values (count >= 0) in list order to one.
using TMuxFunction = double (*)(const double* values, int count);

/// Largest, smallest, mean (0 for no value) and their negations.
double MuxMax(const double* values, int count);
double MuxMin(const double* values, int count);
double MuxMean(const double* values, int count);
double MuxNegMax(const double* values, int count);
double MuxNegMin(const double* values, int count);
double MuxNegMean(const double* values, int count);
/// 1 when every neighbour pair passes (a single value passes), else 0.
double MuxIncreasing(const double* values, int count);
double MuxNonDecreasing(const double* values, int count);
double MuxDecreasing(const double* values, int count);
double MuxNonIncreasing(const double* values, int count);
double MuxAllEqual(const double* values, int count);

/// "max", "min", "mean", "-max", "-min", "-mean", "<", "<=", ">", ">=", "=";
/// null and any other name give MuxMean.
TMuxFunction ParseMuxFunction(const char* name);

} // namespace Wicker::DataModel::Objects
