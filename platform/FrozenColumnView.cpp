// The frozen first column: a second view of the same model and selection over the view's left
// edge, shown while the view is scrolled sideways.
#include "FrozenColumnView.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>

#include "ListHeader.h"

void CFrozenColumnView::SetFrozenFirstColumn(bool frozen)
{
    if (frozen == m_frozenWanted)
        return;
    m_frozenWanted = frozen;
    if (!frozen) {
        delete m_frozen;
        m_frozen = nullptr;
        return;
    }
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (section == 0 && m_frozen) {
            m_frozen->setColumnWidth(0, size);
            UpdateFrozenColumn();
        }
    });
    UpdateFrozenColumn();
}

QTableView* CFrozenColumnView::FrozenColumnView()
{
    if (m_frozenWanted && !m_frozen)
        CreateFrozenView();
    return m_frozen;
}

void CFrozenColumnView::CreateFrozenView()
{
    m_frozen = new QTableView(this);
    m_frozen->setObjectName(QStringLiteral("frozenColumn"));
    m_frozen->setHorizontalHeader(new CListHeader(m_frozen));
    m_frozen->setModel(model());
    m_frozen->setSelectionModel(selectionModel());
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
    m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozen->horizontalHeader()->setSectionsClickable(true);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollMode(verticalScrollMode());
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->setContextMenuPolicy(Qt::NoContextMenu);
    m_frozen->hide();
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
    m_frozen->setAccessibleName(columns > 0 ? model()->headerData(0, Qt::Horizontal).toString() : QString());
    for (int c = 1; c < columns; ++c)
        m_frozen->setColumnHidden(c, true);
    if (columns > 0)
        m_frozen->setColumnWidth(0, columnWidth(0));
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
    if (!m_frozenWanted)
        return;
    const bool scrolled = horizontalScrollBar()->value() > 0 && model() && model()->columnCount() > 0;
    if (!scrolled) {
        if (m_frozen)
            m_frozen->hide();
        return;
    }
    // Made the first time the view scrolls sideways: a list never scrolled never builds it.
    if (!m_frozen)
        CreateFrozenView();
    m_frozen->setGeometry(frameWidth(), frameWidth(), columnWidth(0),
                          viewport()->height() + horizontalHeader()->height());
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
    if (dx != 0)
        UpdateFrozenColumn();
}

void CFrozenColumnView::KeepClearOfFrozenColumn(const QModelIndex& index)
{
    // The frozen column covers the viewport's left edge, as wide as the first column, only while
    // the view is scrolled sideways; the first column's own cells show in it.
    if (!m_frozenWanted || !index.isValid() || index.column() == 0)
        return;
    QScrollBar* bar = horizontalScrollBar();
    const int hidden = columnWidth(0) - visualRect(index).left();
    if (bar->value() > 0 && hidden > 0)
        bar->setValue(bar->value() - hidden);
}

QModelIndex CFrozenColumnView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(action, modifiers);
    KeepClearOfFrozenColumn(current);
    return current;
}

void CFrozenColumnView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    QTableView::scrollTo(index, hint);
    KeepClearOfFrozenColumn(index);
}
