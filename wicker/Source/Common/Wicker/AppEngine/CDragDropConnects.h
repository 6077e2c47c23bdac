#pragma once
// The commands that connect a widget's drag source and drop target to the
// model objects its element names. They run when the model links, once
// every id can be looked up: each found object gets a data provider (and a
// reset for moves) or data receivers; errors are logged and make the result
// false while the other ids still connect.

#include <string>
#include <vector>

#include "Wicker/Core/TReturnCommand.h"

namespace Wicker::Core {
class IMessageLog;
}
namespace Wicker::GUI {
class IWidgetBase;
}

namespace Wicker::AppEngine {

class ISkinModel;
class CModelDragSourceCapture;
class CModelDropTargetCapture;

/// Splits at separator: adjacent separators give an empty piece, an empty
/// text gives none.
std::vector<std::string> SplitList(const std::string& text, char separator);

class CDragSourcesConnect : public Core::TIReturnCommand<bool> {
public:
  /// Nothing owned; the model keeps what the command makes.
  CDragSourcesConnect(ISkinModel* model, Core::IMessageLog* log, CModelDragSourceCapture* capture,
                      GUI::IWidgetBase* widget)
      : mModel(model), mLog(log), mCapture(capture), mWidget(widget) {}
  std::string sourceIds;
  std::string applicativeTypes;
  std::string context;
  bool Execute() override;

private:
  ISkinModel* mModel;
  Core::IMessageLog* mLog;
  CModelDragSourceCapture* mCapture;
  GUI::IWidgetBase* mWidget;
};

class CDropTargetsConnect : public Core::TIReturnCommand<bool> {
public:
  CDropTargetsConnect(ISkinModel* model, Core::IMessageLog* log, CModelDropTargetCapture* capture,
                      GUI::IWidgetBase* widget)
      : mModel(model), mLog(log), mCapture(capture), mWidget(widget) {}
  std::string targetIds;
  /// One entry per target, each a "," list of "*.ext".
  std::string fileTypes;
  std::string applicativeTypes;
  std::string context;
  std::string nameStringIds;
  std::string pathStringIds;
  /// One entry per target, each a "," list of folders.
  std::string rootPaths;
  bool Execute() override;

private:
  ISkinModel* mModel;
  Core::IMessageLog* mLog;
  CModelDropTargetCapture* mCapture;
  GUI::IWidgetBase* mWidget;
};

} // namespace Wicker::AppEngine
