// CFrozenColumnView: a table view whose first columns can stay in view when it scrolls sideways. A
// second view of the same model and selection, showing only those columns, lies over the left edge
// while the view is scrolled, and the cursor is kept clear of it.
#pragma once

#include <QTableView>

class CFrozenColumnView : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

    /// Keeps the first `count` columns in view when the view scrolls sideways (0: none). The model
    /// is set first.
    void SetFrozenColumns(int count);
    int FrozenColumns() const { return m_frozenCount; }
    /// The view over the left edge (made when the view first scrolls sideways, or here), or none
    /// when no column is frozen.
    QTableView* FrozenColumnView();

    /// Scrolls as a table view does, then further left when the cell would lie under the frozen
    /// columns.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    /// The frozen columns take the view's columns, widths and titles again after columns were
    /// added or removed.
    void SyncFrozenColumns();
    /// The frozen columns take the view's grid and selection behaviour again.
    void SyncFrozenStyle();

    /// The frozen columns take the view's font and row height.
    void changeEvent(QEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void UpdateFrozenColumn();
    void CreateFrozenView();
    /// The columns frozen as the model has them now: at most its column count.
    int FrozenCount() const;
    /// The width the frozen columns take together.
    int FrozenWidth() const;
    /// Scrolls left until the cell lies to the right of the frozen columns.
    void KeepClearOfFrozenColumn(const QModelIndex& index);

    int m_frozenCount = 0;
    bool m_watchingWidths = false;
    QTableView* m_frozen = nullptr;
};
