// Tests of the program's message boxes: the caption is the name the executable was started as,
// without its last extension, also when the executable is renamed.
#include "MessageBox.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "UiTestSupport.h"

namespace {

struct NameCase {
    const char* name;
    const char* startedAs;
    const char* appName;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class AppNameOfPath : public ::testing::TestWithParam<NameCase> {};

TEST_P(AppNameOfPath, IsTheFileNameWithoutItsLastExtension)
{
    EXPECT_EQ(AppNameOf(QString::fromUtf8(GetParam().startedAs)), QString::fromUtf8(GetParam().appName));
}

const NameCase kNames[] = {
    {"Plain", "Tessvale", "Tessvale"},
    {"WithDirectory", "/usr/local/bin/Tessvale", "Tessvale"},
    {"RelativeDirectory", "./build/app/Tessvale", "Tessvale"},
    {"RenamedCopy", "/opt/Tessvale.bin", "Tessvale"},
    {"OnlyTheLastExtension", "tools/Tessvale.1.0.bin", "Tessvale.1.0"},
    {"DotInADirectory", "/home/a.b/Tessvale", "Tessvale"},
    {"HanName", "/tmp/房贷计算器.exe", "房贷计算器"},
    {"NothingButAnExtension", "/tmp/.bin", ".bin"},
    {"TrailingDot", "Tessvale.", "Tessvale"},
};

INSTANTIATE_TEST_SUITE_P(MessageBox, AppNameOfPath, ::testing::ValuesIn(kNames),
                         [](const auto& info) { return std::string(info.param.name); });

constexpr const char* kChildVariable = "TESSVALE_CAPTION_CHILD";

// Started under another name, this very test program shows a box and reports its caption: run
// once normally, it starts itself through links named like renamed copies of the program, directly
// and with another argv[0] (which must not change the name).
TEST(MessageBox, CaptionIsTheNameTheProgramWasStartedAs)
{
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        ui::BoxAnswerer answerer;
        ShowMessageBox(nullptr, QStringLiteral("贷款额必须大于0"), MessageIcon::Exclamation);
        ASSERT_EQ(answerer.Count(), 1);
        std::printf("caption=[%s]\n", answerer.Last().caption.toUtf8().constData());
        return;
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::pair<const char*, const char*> links[] = {
        {"Tessvale.bin", "Tessvale"},
        {"Tessvale.1.0.bin", "Tessvale.1.0"},
        {"房贷", "房贷"},
    };
    for (const auto& [file, caption] : links) {
        SCOPED_TRACE(file);
        const QString link = dir.filePath(QString::fromUtf8(file));
        ASSERT_TRUE(QFile::link(QCoreApplication::applicationFilePath(), link));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);
        const QString filter = QStringLiteral("--gtest_filter=MessageBox.CaptionIsTheNameTheProgramWasStartedAs");
        // Started by the link, and by the link with a first argument the caller changed: the name
        // is the executed file's either way.
        const std::pair<QString, QStringList> starts[] = {
            {link, {filter}},
            {QStringLiteral("/bin/bash"),
             {QStringLiteral("-c"), QStringLiteral("exec -a other \"$0\" \"$@\""), link, filter}},
        };
        for (const auto& [program, arguments] : starts) {
            SCOPED_TRACE(arguments.join(u' ').toStdString());
            child.start(program, arguments);
            ASSERT_TRUE(child.waitForFinished(60000));
            const QString output = QString::fromUtf8(child.readAllStandardOutput());
            EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
            EXPECT_TRUE(output.contains(QStringLiteral("caption=[%1]").arg(QString::fromUtf8(caption))))
                << output.toStdString();
        }
    }
}

}  // namespace
