// Selection tracking for an editable combo box: typing deselects, choosing an item selects it.
#include "ComboBox.h"

#include <QLineEdit>

CComboBox::CComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setFocusPolicy(Qt::StrongFocus);
    // Qt selects the item whose text was typed once editing ends (focus leaves, or Return); here
    // typed text never selects an item, and leaving the box starts no handler.
    QObject::disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    QObject::disconnect(lineEdit(), &QLineEdit::returnPressed, this, nullptr);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_curSel = -1; });
    connect(this, &QComboBox::activated, this, [this](int index) {
        m_curSel = index;
        lineEdit()->setCursorPosition(0);
        emit SelChange();
    });
}

void CComboBox::SetCurSel(int index)
{
    const QSignalBlocker blocker(this);
    // Writing back the item already shown changes nothing: no repaint.
    if (index >= 0 && index == m_curSel && index == currentIndex() && currentText() == itemText(index))
        return;
    if (index >= 0 && index < count()) {
        setCurrentIndex(index);
        setEditText(itemText(index));
        lineEdit()->setCursorPosition(0);
        m_curSel = index;
    } else {
        // No item selected; only -1 also empties the text part, an index beyond the list keeps it.
        const QString text = index == -1 ? QString() : currentText();
        setCurrentIndex(-1);
        setEditText(text);
        m_curSel = -1;
    }
}
