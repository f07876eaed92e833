// The application object as the desktop sees it: the desktop file name it announces (the
// Wayland app id) is the installed desktop entry's id, and its name, which Qt makes the X11
// window class, is the entry's StartupWMClass. The name comes from the file that was executed,
// so this test program starts itself through links named like the program.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "TessvaleApp.h"

namespace {

constexpr const char* kChildVariable = "TESSVALE_APP_CHILD";

/// The value of a key of the desktop entry's main group, or an empty string.
QString DesktopKey(const QString& text, const QString& key)
{
    const QRegularExpression line(QStringLiteral("^%1=(.*)$").arg(QRegularExpression::escape(key)),
                                  QRegularExpression::MultilineOption);
    return line.match(text).captured(1);
}

/// This process's own first argument, as its caller set it.
std::string OwnFirstArgument()
{
    std::FILE* file = std::fopen("/proc/self/cmdline", "rb");
    std::string first;
    if (!file)
        return first;
    for (int c = std::fgetc(file); c != EOF && c != '\0'; c = std::fgetc(file))
        first += static_cast<char>(c);
    std::fclose(file);
    return first;
}

TEST(TessvaleAppTest, AnnouncesTheDesktopEntryAndItsWindowClass)
{
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        // The program's start, with the first argument this process was really given.
        std::string first = OwnFirstArgument();
        std::vector<char> program(first.begin(), first.end());
        program.push_back('\0');
        char* argv[] = {program.data(), nullptr};
        int argc = 1;
        CTessvaleApp app(argc, argv);
        std::printf("argv0=[%s] name=[%s] desktop=[%s]\n", first.c_str(),
                    QGuiApplication::applicationName().toUtf8().constData(),
                    QGuiApplication::desktopFileName().toUtf8().constData());
        return;
    }

    QFile entry(QStringLiteral(TESSVALE_DESKTOP_ENTRY));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly)) << TESSVALE_DESKTOP_ENTRY;
    const QString text = QString::fromUtf8(entry.readAll());
    const QString windowClass = DesktopKey(text, QStringLiteral("StartupWMClass"));
    ASSERT_FALSE(windowClass.isEmpty());
    const QString desktopId = QFileInfo(entry).completeBaseName();
    EXPECT_EQ(DesktopKey(text, QStringLiteral("Icon")), desktopId);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString filter = QStringLiteral("--gtest_filter=TessvaleAppTest.AnnouncesTheDesktopEntryAndItsWindowClass");
    // The program installed under its own name, and a copy renamed with an extension; each started
    // directly and with a first argument that its caller changed, which must change nothing.
    for (const QString& file : {windowClass, windowClass + QStringLiteral(".bin")}) {
        const QString link = dir.filePath(file);
        ASSERT_TRUE(QFile::link(self, link));
        struct Start {
            QString program;
            QStringList arguments;
            QString argv0;
        };
        const Start starts[] = {
            {link, {filter}, link},
            {QStringLiteral("/bin/bash"),
             {QStringLiteral("-c"), QStringLiteral("exec -a other \"$0\" \"$@\""), link, filter},
             QStringLiteral("other")},
        };
        for (const auto& [program, arguments, argv0] : starts) {
            SCOPED_TRACE((program + u' ' + arguments.join(u' ')).toStdString());
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            child.setProcessEnvironment(environment);
            child.start(program, arguments);
            ASSERT_TRUE(child.waitForFinished(60000));
            const QString output = QString::fromUtf8(child.readAllStandardOutput());
            EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
            EXPECT_TRUE(output.contains(QStringLiteral("argv0=[%1] name=[%2] desktop=[%3]").arg(argv0, windowClass, desktopId)))
                << output.toStdString();
        }
    }
}

}  // namespace
