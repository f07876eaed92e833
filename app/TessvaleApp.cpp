// Start-up: the application's name is the executable's file name; the main form runs modally.
#include "TessvaleApp.h"

#include <QIcon>

#include "ChineseTranslation.h"
#include "DialogUnits.h"
#include "TessvaleDlg.h"

CTessvaleApp::CTessvaleApp(int& argc, char** argv) : QApplication(argc, argv)
{
    // Message boxes are captioned with the executable's base name, which is Qt's default name.
    setQuitOnLastWindowClosed(false);
    // Qt's own buttons and menus in Chinese, like the program's texts, whatever the system's language.
    InstallChineseTranslation(*this);
}

int CTessvaleApp::InitInstance()
{
    CTessvaleDlg dlg;
    dlg.exec();
    return 0;
}
