#include "Wicker/DataModel/ParamTypeFromKeyword.h"

#include <cstring>

#include "Wicker/DataModel/Objects/ParamTypes.h"

namespace Wicker::DataModel {

int ParamTypeFromKeyword(const Containers::IConstNamedAttributes* attributes, const char* attributeName) {
  const char* keyword = attributes == nullptr || attributeName == nullptr ? nullptr : attributes->GetValue(attributeName);
  if (keyword == nullptr)
    return Objects::kParamTypeReal;
  if (std::strcmp(keyword, "boolean") == 0)
    return Objects::kParamTypeBoolean;
  if (std::strcmp(keyword, "integer") == 0 || std::strcmp(keyword, "enumeration") == 0)
    return Objects::kParamTypeInteger;
  return Objects::kParamTypeReal;
}

} // namespace Wicker::DataModel
