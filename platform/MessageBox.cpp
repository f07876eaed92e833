// Modal message boxes in the manner of the desktop's own.
#include "MessageBox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>

#if defined(__linux__)
#include <sys/auxv.h>
#endif

QString AppNameOf(const QString& startedAs)
{
    QString name = QFileInfo(startedAs).fileName();
    // Only the last extension goes; a name that is nothing but an extension (".bin") stays whole.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return name;
}

QString ExecutedPath()
{
#if defined(__linux__)
    // The path given to exec: a link's own name, whatever the caller put in argv[0].
    if (const auto* path = reinterpret_cast<const char*>(getauxval(AT_EXECFN)))
        return QFile::decodeName(path);
#endif
    const QStringList arguments = QCoreApplication::arguments();
    return arguments.isEmpty() ? QString() : arguments.first();
}

QString AppName()
{
    const QString name = AppNameOf(ExecutedPath());
    return name.isEmpty() ? QCoreApplication::applicationName() : name;
}

bool AskOkCancel(QWidget* owner, const QString& text)
{
    QMessageBox box(QMessageBox::Question, AppName(), text, QMessageBox::Ok | QMessageBox::Cancel, owner);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

void ShowMessageBox(QWidget* owner, const QString& text, MessageIcon icon)
{
    QMessageBox box(icon == MessageIcon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon, AppName(), text,
                    QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}
