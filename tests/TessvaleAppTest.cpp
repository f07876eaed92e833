// The application object as the desktop sees it: the desktop file name it announces (the
// Wayland app id) is the installed desktop entry's id, and its name, which Qt makes the X11
// window class, is the entry's StartupWMClass.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>

#include "TessvaleApp.h"

namespace {

/// The value of a key of the desktop entry's main group, or an empty string.
QString DesktopKey(const QString& text, const QString& key)
{
    const QRegularExpression line(QStringLiteral("^%1=(.*)$").arg(QRegularExpression::escape(key)),
                                  QRegularExpression::MultilineOption);
    return line.match(text).captured(1);
}

TEST(TessvaleAppTest, AnnouncesTheDesktopEntryAndItsWindowClass)
{
    QFile entry(QStringLiteral(TESSVALE_DESKTOP_ENTRY));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly)) << TESSVALE_DESKTOP_ENTRY;
    const QString text = QString::fromUtf8(entry.readAll());

    // Started as the installed program is, by its file name.
    char program[] = "/usr/bin/Tessvale";
    char* argv[] = {program, nullptr};
    int argc = 1;
    CTessvaleApp app(argc, argv);

    EXPECT_EQ(QGuiApplication::desktopFileName() + QStringLiteral(".desktop"),
              QFileInfo(entry).fileName());
    EXPECT_EQ(QGuiApplication::applicationName(), DesktopKey(text, QStringLiteral("StartupWMClass")));
    EXPECT_EQ(DesktopKey(text, QStringLiteral("Icon")), QGuiApplication::desktopFileName());
}

}  // namespace
