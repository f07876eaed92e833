// CFrozenColumnView: a table view whose first column can stay in view when it scrolls sideways. A
// second view of the same model and selection, showing only that column, lies over the left edge
// while the view is scrolled, and the cursor is kept clear of it.
#pragma once

#include <QTableView>

class CFrozenColumnView : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

    /// Keeps the first column in view when the view scrolls sideways. The model is set first.
    void SetFrozenFirstColumn(bool frozen);
    /// The view over the left edge (made when the view first scrolls sideways, or here), or none
    /// when the first column is not frozen.
    QTableView* FrozenColumnView();

    /// Scrolls as a table view does, then further left when the cell would lie under the frozen
    /// column.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    /// The frozen column takes the view's columns, widths and titles again after columns were added.
    void SyncFrozenColumns();
    /// The frozen column takes the view's grid and selection behaviour again.
    void SyncFrozenStyle();

    /// The frozen column takes the view's font and row height.
    void changeEvent(QEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void UpdateFrozenColumn();
    void CreateFrozenView();
    /// Scrolls left until the cell lies to the right of the frozen column.
    void KeepClearOfFrozenColumn(const QModelIndex& index);

    bool m_frozenWanted = false;
    QTableView* m_frozen = nullptr;
};
