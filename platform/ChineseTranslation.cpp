// Loads qtbase_zh_CN from Qt's translations folder.
#include "ChineseTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstallChineseTranslation(QCoreApplication& app)
{
    // Parented to the application, the translator is freed with it once installed.
    auto* translator = new QTranslator(&app);
    // Looks for the qtbase file for Chinese (China) in Qt's own translations folder, such as
    // qtbase_zh_CN.
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Deleted at once so that an unused translator does not stay alive with the application.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
