// Start-up: the application's name is the executable's file name; the main form runs modally.
#include "TessvaleApp.h"

#include <QIcon>

#include "DialogUnits.h"
#include "TessvaleDlg.h"

CTessvaleApp::CTessvaleApp(int& argc, char** argv) : QApplication(argc, argv)
{
    // Message boxes are captioned with the executable's base name, which is Qt's default name.
    setQuitOnLastWindowClosed(false);
    // The desktop entry's id, so that a desktop shell matches the window to its menu entry.
    setDesktopFileName(QStringLiteral(TESSVALE_APP_ID));
}

int CTessvaleApp::InitInstance()
{
    CTessvaleDlg dlg;
    dlg.exec();
    return 0;
}
