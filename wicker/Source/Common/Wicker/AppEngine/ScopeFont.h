#pragma once
// The style scope's font as the font object a native control takes.

#include "Wicker/Graphics/CFont.h"
#include "Wicker/Graphics/CFontDescription.h"

namespace Wicker::AppEngine {

Graphics::CFont ScopeFont(const Graphics::FontDescriptionValue& value);

} // namespace Wicker::AppEngine
