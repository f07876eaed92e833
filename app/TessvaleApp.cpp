// Start-up: the application's name is the executable's file name; the main form runs modally.
#include "TessvaleApp.h"

#include <QIcon>
#include <QTimer>

#include "ChineseTranslation.h"
#include "DialogUnits.h"
#include "MessageBox.h"
#include "TessvaleDlg.h"

CTessvaleApp::CTessvaleApp(int& argc, char** argv) : QApplication(argc, argv)
{
    // The name of the executable without its extension captions the message boxes; Qt's default
    // name keeps the extension, so the window system (and a screen reader) is told this one.
    setApplicationName(AppName());
    setQuitOnLastWindowClosed(false);
    // Qt's own buttons and menus in Chinese, like the program's texts, whatever the system's language.
    InstallChineseTranslation(*this);
    // The desktop entry's id, so that a desktop shell matches the window to its menu entry.
    setDesktopFileName(QStringLiteral(TESSVALE_APP_ID));
}

int CTessvaleApp::InitInstance()
{
    CTessvaleDlg dlg;
    // `Tessvale FILE` opens the 方案 once the window is up; a bad file is told and the form stays
    // as a program just started shows it.
    const QStringList args = arguments();
    if (args.size() > 1) {
        const QString path = args.at(1);
        QTimer::singleShot(0, &dlg, [&dlg, path] { dlg.OpenFile(path); });
    }
    dlg.exec();
    return 0;
}
