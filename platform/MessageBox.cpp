// Modal message boxes in the manner of the desktop's own.
#include "MessageBox.h"

#include <QCoreApplication>
#include <QMessageBox>

QString AppName()
{
    return QCoreApplication::applicationName();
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
