/*
 * Reduces a list of doubles to one and finds the reduction for a markup name. The order tests
 * share AllNeighbours and answer 1.0 or 0.0, and the negated forms call the plain ones. No
 * function keeps state between calls.
 */
#include "Wicker/DataModel/Objects/MuxFunctions.h"

#include <cstring>

namespace Wicker::DataModel::Objects {

namespace {

// Stops at the first failing pair. With "<", the values 1, 2, 2 pass on 1 < 2 and fail on 2 < 2,
// giving 0.0. A NaN in a pair fails each of the comparisons used here.
template <class TPass> double AllNeighbours(const double* values, int count, TPass pass) {
  for (int i = 1; i < count; ++i)
    if (!pass(values[i - 1], values[i]))
      return 0.0;
  // Also reached with no pair to test, so zero or one value gives 1.0, whereas the other
  // reductions give 0 for an empty list.
  return 1.0;
}

} // namespace

double MuxMax(const double* values, int count) {
  if (count <= 0)
    return 0.0;
  // Starting from the first value instead of 0 keeps all-negative lists right: -3, -1 gives -1. A
  // NaN in first place stays, while a later one is passed over.
  double m = values[0];
  for (int i = 1; i < count; ++i)
    m = values[i] > m ? values[i] : m;
  return m;
}

double MuxMin(const double* values, int count) {
  if (count <= 0)
    return 0.0;
  double m = values[0];
  for (int i = 1; i < count; ++i)
    m = values[i] < m ? values[i] : m;
  return m;
}

double MuxMean(const double* values, int count) {
  if (count <= 0)
    return 0.0;
  double sum = 0.0;
  for (int i = 0; i < count; ++i)
    sum += values[i];
  return sum / count;
}

// Negates the result, not the inputs: for 2, 5 this gives -5.
double MuxNegMax(const double* values, int count) { return -MuxMax(values, count); }
double MuxNegMin(const double* values, int count) { return -MuxMin(values, count); }
double MuxNegMean(const double* values, int count) { return -MuxMean(values, count); }

double MuxIncreasing(const double* values, int count) {
  return AllNeighbours(values, count, [](double a, double b) { return a < b; });
}
double MuxNonDecreasing(const double* values, int count) {
  return AllNeighbours(values, count, [](double a, double b) { return a <= b; });
}
double MuxDecreasing(const double* values, int count) {
  return AllNeighbours(values, count, [](double a, double b) { return a > b; });
}
double MuxNonIncreasing(const double* values, int count) {
  return AllNeighbours(values, count, [](double a, double b) { return a >= b; });
}
// Exact comparison without tolerance, so values that differ only by rounding count as different.
double MuxAllEqual(const double* values, int count) {
  return AllNeighbours(values, count, [](double a, double b) { return a == b; });
}

TMuxFunction ParseMuxFunction(const char* name) {
  struct SEntry {
    const char* name;
    TMuxFunction function;
  };
  static const SEntry kEntries[] = {{"max", MuxMax},           {"min", MuxMin},
                                    {"mean", MuxMean},         {"-max", MuxNegMax},
                                    {"-min", MuxNegMin},       {"-mean", MuxNegMean},
                                    {"<", MuxIncreasing},      {"<=", MuxNonDecreasing},
                                    {">", MuxDecreasing},      {">=", MuxNonIncreasing},
                                    {"=", MuxAllEqual}};
  // The null test must come before strcmp, which needs a valid string.
  if (name != nullptr)
    for (const SEntry& entry : kEntries)
      if (std::strcmp(name, entry.name) == 0)
        return entry.function;
  return MuxMean;
}

} // namespace Wicker::DataModel::Objects
