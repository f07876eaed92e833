// Template 100: icon, "Tessvale 1.0 版", the notice of rights and the default button "确定", and the
// day the built-in rate tables were last checked.
#include "AboutDlg.h"

#include <QLabel>
#include <QPushButton>

#include "DialogUnits.h"
#include "RatePricing.h"
#include "Resource.h"

namespace {

using K = ControlKind;

constexpr CControlRow kTemplate[] = {
    {-1, K::Icon, "", 11, 17, 20, 20},
    {-1, K::Label, "Tessvale 1.0 版", 40, 10, 119, 8},
    {-1, K::Label, "版权所有 (C) 2026", 40, 25, 119, 8},
    {1, K::DefaultPushButton, "确定", 178, 7, 50, 16},
};
// The day the built-in rate tables were last checked, below the notice of rights.
constexpr CControlRow kTablesCheckedRow = {-1, K::Label, "", 40, 40, 185, 8};

}  // namespace

CAboutDlg::CAboutDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName(QString::number(IDD_ABOUTBOX));
    setWindowTitle(QStringLiteral("关于 Tessvale"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(DialogFont());
    setFixedSize(DluRect(0, 0, 235, 55).size());
    setModal(true);
    for (const CControlRow& row : kTemplate) {
        QWidget* control = CreateControl(row, this);
        if (row.kind == K::Icon) {
            auto* icon = static_cast<QLabel*>(control);
            icon->setPixmap(owner ? owner->windowIcon().pixmap(32, 32) : QPixmap());
            icon->setAlignment(Qt::AlignCenter);
        }
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            connect(button, &QPushButton::clicked, this, &QDialog::accept);
            button->setFocus(Qt::OtherFocusReason);
        }
    }
    const CLocalDate& checked = RATE_TABLES_CHECKED;
    static_cast<QLabel*>(CreateControl(kTablesCheckedRow, this))
        ->setText(QStringLiteral("LPR与公积金利率表核对于 ") +
                  QString::asprintf("%04d-%02d-%02d", checked.year, checked.month, checked.day));
}

int CAboutDlg::DoModal()
{
    return exec();
}
