#pragma once
// The listing of a skin model, shared by the model-building tests: one line
// per id of the objects dictionary in byte order, the id, a tab and the
// word of the first kind the object offers (in the lookup table's order),
// and for parameters a tab and the value printed as "%.17g" would in the C
// locale.

#include <string>

#include "Wicker/AppEngine/ISkinModel.h"

namespace Wicker::AppEngine::Testing {

std::string ListModel(const ISkinModel& model);
/// The kind word of one object ("" for none of the table).
const char* KindWordOf(Runtime::IDynamicObject* object);

} // namespace Wicker::AppEngine::Testing
