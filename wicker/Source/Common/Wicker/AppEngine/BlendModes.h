#pragma once

#include <cairo.h>

namespace Wicker::AppEngine {

/// The compositing operator a skin names for a light widget: "clear",
/// "src", "dst", "src_over" … "value" (case-sensitive). Any other text, and
/// null, give CAIRO_OPERATOR_OVER; CAIRO_OPERATOR_SATURATE has no name.
cairo_operator_t BlendModeFromName(const char* name);

} // namespace Wicker::AppEngine
