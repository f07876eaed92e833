// CComboBox: a drop-down list to pick from, never free text, whose shown item is its selection.
#pragma once

#include <QComboBox>

class CComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CComboBox(QWidget* parent = nullptr);

    /// Index of the item the box shows, or -1 when it shows none (an empty box).
    int GetCurSel() const { return currentIndex(); }
    /// Shows the item with that index; -1 or an index beyond the list shows none (an empty box).
    /// Sends no notification.
    void SetCurSel(int index);

signals:
    /// The user picked an item, with the mouse, the arrow keys, the wheel or by typing its first
    /// letters.
    void SelChange();
};
