#pragma once
// DPI scaling of the mixer's windows: one DPI read at start, each window
// scaled once by DPI / 96, less when it would not fit the monitor under the
// mouse cursor. GUI thread.
class QWidget;

namespace lanternmix {

/// Multiplication then division rounded to the nearest integer.
int MulDiv(int Number, int Numerator, int Denominator);
/// The fitting rule on plain sizes: `Dpi` when the window scaled by Dpi/96 fits
/// the monitor (height less a 64-pixel margin), else the largest DPI that fits.
int FitDpiToMonitor(int WindowWidth, int WindowHeight, int MonitorWidth, int MonitorHeight, int Dpi);
/// The same for a window and the monitor under the mouse cursor.
int FitDpiToMonitor(const QWidget& Window, int Dpi);
/// The DPI of the primary screen (its logical dots per inch, the smaller axis).
int ReadMonitorDpi();
/// The program-wide DPI: the primary screen's, read once, until the main
/// window replaces it with the DPI it was itself scaled by. The windows made
/// after the main window (buffer-size graph, sleep timer) scale with it.
int ProgramDpi();
void SetProgramDpi(int Dpi);
/// Scales `Window`'s size, its font and the fonts its controls set for
/// themselves by the fitted DPI / 96 and centres it; returns the DPI used.
int ScaleForm(QWidget& Window, int Dpi);

}  // namespace lanternmix
