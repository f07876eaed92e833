// Pick list over a non-editable QComboBox: the user's choice notifies, the program's does not.
#include "ComboBox.h"

CComboBox::CComboBox(QWidget* parent) : QComboBox(parent)
{
    // A list to pick from: no text part, so what the box shows is always an item or nothing.
    setEditable(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QComboBox::activated, this, &CComboBox::SelChange);
}

void CComboBox::SetCurSel(int index)
{
    const QSignalBlocker blocker(this);
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}
