// CComboBox: a drop-down combo box with an editable text part that knows when no item is selected.
#pragma once

#include <QComboBox>

class CComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CComboBox(QWidget* parent = nullptr);

    /// Index of the selected item, or -1 when none is (the user typed into the text part).
    int GetCurSel() const { return m_curSel; }
    /// Selects the item with that index; -1 or an index beyond the list selects none, and -1 also
    /// empties the text part (any other index keeps the text shown). Sends no notification.
    void SetCurSel(int index);

signals:
    /// The user chose an item, with the mouse or the keyboard.
    void SelChange();

private:
    int m_curSel = -1;
};
