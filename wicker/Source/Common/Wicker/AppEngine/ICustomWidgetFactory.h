#pragma once
// A widget element the application adds to its skins (the plug-in editor's
// own views): the factory makes the widget each time the element starts.
#include "Wicker/Containers/CNamedAttributes.h"

namespace Wicker::GUI {
class CLightWidget;
}

namespace Wicker::AppEngine {

class CSkinUIElementsHandler;

class ICustomWidgetFactory {
public:
  /// The pre-parse of the element: the ids it will need marked through the
  /// handler's model factory. False stops the pre-parse.
  virtual bool PreParse(CSkinUIElementsHandler& handler, const Containers::IConstNamedAttributes& attributes) = 0;
  /// The widget of the element (owned by the caller), or null when it
  /// cannot be made: the element then places nothing of its own and fails.
  virtual GUI::CLightWidget* CreateWidget(CSkinUIElementsHandler& handler,
                                          const Containers::IConstNamedAttributes& attributes) = 0;
  virtual ~ICustomWidgetFactory() = default;
};

} // namespace Wicker::AppEngine
