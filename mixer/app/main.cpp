// The program entry: the application object, "-startminimized" (the first
// argument, compared exactly), the main window, the event loop.
#include "FormMain.h"
#include "FormSettings.h"
#include "ShutdownRequest.h"

#include <QApplication>

#include <cstring>

int main(int argc, char** argv) {
    const bool StartMinimized = argc > 1 && std::strcmp(argv[1], "-startminimized") == 0;
    lanternmix::InstallShutdownRequestHandlers();
    QApplication App(argc, argv);
    QApplication::setApplicationName("Lanternmix");
    QApplication::setQuitOnLastWindowClosed(false);  // a closed window lives on in the tray
    int Result = 0;
    lanternmix::FormSettings();  // the settings are in force before the main window lists devices
    {
        lanternmix::TFormMain Form;
        if (!StartMinimized) Form.show();
        Result = QApplication::exec();
    }
    lanternmix::FreeFormSettings();
    return Result;
}
