// What users type or paste into a parameter's edit box, and the positions a
// drop-down list or check box writes, over any parameter: a typed text is
// read, clamped and written or refused, positions are never NaN. Input: a
// settings byte (type, positions count), three 8-byte doubles (minimum,
// maximum, value) and the typed text (any bytes, no terminator), which is
// also the text template of the control's texts and, with the settings' top
// bit, its response curve, reversal and zoom; with the next bit, positions
// refined by the zoom and a fine mode switched on and off again, which
// leaves the positions count as it was.

#include "Wicker/DataModel/Controls/CParamTextControl.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysParamDropDownList.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace Wicker::DataModel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 25)
    return 0;
  const std::uint8_t settings = data[0];
  double bounds[3];
  std::memcpy(bounds, data + 1, sizeof bounds);
  const std::string typed(reinterpret_cast<const char*>(data + 25), size - 25);

  Objects::CCaptureParam param;
  param.GetEditableInfo().SetType(settings & 3);
  param.GetEditableInfo().SetMax(bounds[1]);
  param.GetEditableInfo().SetMin(bounds[0]);
  param.SetValue(bounds[2]);
  Controls::CParamTextControl text(&param);
  text.GetControl().SetPositionsCount(static_cast<int>(settings >> 2) - 2);
  text.BeginCapture();
  text.SetValue(typed.c_str());
  (void)text.GetValue();
  text.EndCapture();

  Controls::CParamControl& control = text.GetControl();
  control.GetTextConverter().SetTemplate(typed.c_str());
  (void)control.GetText();
  if (settings & 0x80) {
    Controls::IParamViewerConfig& config = control.GetViewerConfig();
    config.SetResponseCurve(settings & 15);
    config.SetReverse((settings & 16) != 0);
    config.SetZoom(static_cast<float>(bounds[2]));
    config.SetOffset(static_cast<float>(bounds[0]));
    config.SetLogScale((settings & 32) != 0);
  }
  if (settings & 0x40) {
    Controls::IParamViewerConfig& config = control.GetViewerConfig();
    config.SetPositionsZoom(true);
    config.SetPositionsZoomBaseFactor(settings & 7);
    config.SetMaxPositionsZoom(((settings >> 3) & 7) - 1);
    const int before = control.GetPositionsCount();
    const int zoomed = control.GetZoomedPositionsCount();
    if (before > 0 && zoomed < before)
      std::abort();
    control.SetFineFactor(settings & 31);
    control.SetFineMode(true);
    (void)control.PositionToValue(0.5);
    control.SetFineMode(false);
    if (control.GetPositionsCount() != before)
      std::abort();
  }
  const double position = control.GetPosition();
  if (std::isnan(position) || position < 0 || position > 1)
    std::abort();
  const int count = control.GetPositionsCount();
  const int items = count > 0 && count <= 64 ? count : 1;
  for (int i = 0; i < items; ++i) {
    const double at = GUIWidgets::CGUISysParamDropDownList::ItemPosition(i, items);
    if (std::isnan(at) || GUIWidgets::CGUISysParamDropDownList::PositionItem(at, items) != i)
      std::abort();
    (void)control.ValueToText(control.PositionToValue(at));
  }
  control.SetPosition(std::nan(""));
  control.SetPosition(bounds[2]);
  return 0;
}
