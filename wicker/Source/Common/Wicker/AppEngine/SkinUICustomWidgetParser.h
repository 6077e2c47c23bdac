#pragma once
// The parser of one application widget element (AddCustomWidgetElement):
// its pre-parse and build starts, the factory it asks for the widget.
#include <string>

#include "Wicker/AppEngine/CSkinUIElementsHandler.h"

namespace Wicker::AppEngine {

class CSkinUIElementsHandler::CCustomWidgetParser {
public:
  /// owned: the parser destroys the factory.
  CCustomWidgetParser(CSkinUIElementsHandler& handler, std::string name, ICustomWidgetFactory* factory, bool owned);
  ~CCustomWidgetParser();
  CCustomWidgetParser(const CCustomWidgetParser&) = delete;
  CCustomWidgetParser& operator=(const CCustomWidgetParser&) = delete;

  const std::string& GetName() const { return mName; }
  /// The drag and drop ids of any widget, then the factory's.
  bool PreParse(const TAttributes& attributes);
  /// The factory's widget placed by AddLightWidget at "width" by "height"
  /// (automatic where absent); without a widget, empty levels for the
  /// widget end and false.
  bool Build(const TAttributes& attributes);

private:
  CSkinUIElementsHandler& mHandler;
  std::string mName;
  ICustomWidgetFactory* mFactory;
  bool mOwned;
};

} // namespace Wicker::AppEngine
