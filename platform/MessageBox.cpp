// Modal message boxes in the manner of the desktop's own.
#include "MessageBox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

QString AppNameOf(const QString& startedAs)
{
    QString name = QFileInfo(startedAs).fileName();
    // Only the last extension goes; a name that is nothing but an extension (".bin") stays whole.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return name;
}

QString AppName()
{
    const QStringList arguments = QCoreApplication::arguments();
    const QString name = arguments.isEmpty() ? QString() : AppNameOf(arguments.first());
    return name.isEmpty() ? QCoreApplication::applicationName() : name;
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
