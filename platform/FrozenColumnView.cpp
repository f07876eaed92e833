// The frozen first columns: a second view of the same model and selection over the view's left
// edge, shown while the view is scrolled sideways.
#include "FrozenColumnView.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>

#include "ListHeader.h"

void CFrozenColumnView::SetFrozenColumns(int count)
{
    // Negative counts become 0. Repeating the current count changes nothing.
    count = std::max(count, 0);
    if (count == m_frozenCount)
        return;
    m_frozenCount = count;
    if (count == 0) {
        delete m_frozen;
        m_frozen = nullptr;
        return;
    }
    // KeepClearOfFrozenColumn subtracts pixel widths from the scroll bar's value, which needs the
    // bar to count in pixels.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Connects only once, so repeated calls do not stack handlers. The handler outlives a count of
    // 0 and checks m_frozen itself.
    if (!m_watchingWidths) {
        m_watchingWidths = true;
        connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
            if (section < FrozenCount() && m_frozen) {
                m_frozen->setColumnWidth(section, size);
                UpdateFrozenColumn();
            }
        });
    }
    SyncFrozenColumns();
    UpdateFrozenColumn();
}

QTableView* CFrozenColumnView::FrozenColumnView()
{
    if (m_frozenCount > 0 && !m_frozen)
        CreateFrozenView();
    return m_frozen;
}

int CFrozenColumnView::FrozenCount() const
{
    // Clamped to the model's columns: 3 frozen over a 2-column model gives 2.
    const int columns = model() ? model()->columnCount() : 0;
    return std::min(m_frozenCount, columns);
}

int CFrozenColumnView::FrozenWidth() const
{
    int width = 0;
    for (int c = 0; c < FrozenCount(); ++c)
        width += columnWidth(c);
    return width;
}

void CFrozenColumnView::CreateFrozenView()
{
    m_frozen = new QTableView(this);
    m_frozen->setObjectName(QStringLiteral("frozenColumn"));
    m_frozen->setHorizontalHeader(new CListHeader(m_frozen));
    m_frozen->setModel(model());
    // Sharing the model and selection model makes a selection in either view show in both.
    m_frozen->setSelectionModel(selectionModel());
    // The overlay never takes focus, so keyboard navigation stays in this view.
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_frozen->setSelectionMode(selectionMode());
    m_frozen->setSelectionBehavior(selectionBehavior());
    m_frozen->setShowGrid(showGrid());
    m_frozen->setWordWrap(false);
    m_frozen->verticalHeader()->hide();
    m_frozen->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    m_frozen->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Fixed in the overlay: its widths follow this view's through the sectionResized connection.
    m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozen->horizontalHeader()->setSectionsClickable(true);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollMode(verticalScrollMode());
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->setContextMenuPolicy(Qt::NoContextMenu);
    m_frozen->hide();
    // The two connections keep both views at the same row. Setting an equal value emits no
    // valueChanged, so the pair does not loop.
    connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(),
            &QAbstractSlider::setValue);
    SyncFrozenColumns();
}

void CFrozenColumnView::SyncFrozenColumns()
{
    if (!m_frozen)
        return;
    const int columns = model() ? model()->columnCount() : 0;
    const int frozen = FrozenCount();
    // A screen reader names the frozen view by the titles of its columns.
    QStringList titles;
    for (int c = 0; c < frozen; ++c)
        titles.append(model()->headerData(c, Qt::Horizontal).toString());
    m_frozen->setAccessibleName(titles.join(QStringLiteral("、")));
    // With 5 columns and 2 frozen, columns 0–1 show at this view's widths and columns 2–4 are
    // hidden.
    for (int c = 0; c < columns; ++c) {
        m_frozen->setColumnHidden(c, c >= frozen);
        if (c < frozen)
            m_frozen->setColumnWidth(c, columnWidth(c));
    }
    UpdateFrozenColumn();
}

void CFrozenColumnView::SyncFrozenStyle()
{
    if (!m_frozen)
        return;
    m_frozen->setShowGrid(showGrid());
    m_frozen->setSelectionBehavior(selectionBehavior());
}

void CFrozenColumnView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange && m_frozen) {
        m_frozen->setFont(font());
        m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    }
    QTableView::changeEvent(event);
}

void CFrozenColumnView::UpdateFrozenColumn()
{
    if (m_frozenCount == 0)
        return;
    // The overlay shows only while the view is scrolled right and at least one column is frozen
    // after clamping.
    const bool scrolled = horizontalScrollBar()->value() > 0 && FrozenCount() > 0;
    if (!scrolled) {
        if (m_frozen)
            m_frozen->hide();
        return;
    }
    // Made the first time the view scrolls sideways: a list never scrolled never builds it.
    if (!m_frozen)
        CreateFrozenView();
    // Covers this view's frame-inset top left, as wide as the frozen columns. Its height is the
    // viewport plus the header, so its header covers the frozen titles.
    m_frozen->setGeometry(frameWidth(), frameWidth(), FrozenWidth(), viewport()->height() + horizontalHeader()->height());
    // The overlay may have been hidden while this view scrolled vertically, so it takes this
    // view's row position before showing.
    m_frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
    m_frozen->show();
    m_frozen->raise();
}

void CFrozenColumnView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    UpdateFrozenColumn();
}

void CFrozenColumnView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // Only sideways scrolling changes whether the overlay shows.
    if (dx != 0)
        UpdateFrozenColumn();
}

void CFrozenColumnView::KeepClearOfFrozenColumn(const QModelIndex& index)
{
    // The frozen columns cover the viewport's left edge, as wide as they are together, only while
    // the view is scrolled sideways; their own cells show in them.
    if (m_frozenCount == 0 || !index.isValid() || index.column() < FrozenCount())
        return;
    QScrollBar* bar = horizontalScrollBar();
    // visualRect is in viewport pixels. With frozen width 120 and a cell left at 80, hidden is 40
    // and the bar moves from 300 to 260, putting the cell at 120. The bar clamps at its minimum,
    // where the overlay then hides.
    const int hidden = FrozenWidth() - visualRect(index).left();
    if (bar->value() > 0 && hidden > 0)
        bar->setValue(bar->value() - hidden);
}

QModelIndex CFrozenColumnView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // Runs after the table view picks the new current cell, so keyboard moves also keep that cell
    // out from under the overlay.
    const QModelIndex current = QTableView::moveCursor(action, modifiers);
    KeepClearOfFrozenColumn(current);
    return current;
}

void CFrozenColumnView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    QTableView::scrollTo(index, hint);
    KeepClearOfFrozenColumn(index);
}
