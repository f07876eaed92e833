// Column titles of a report list: centred, never highlighted, measured as they are drawn.
#include "ListHeader.h"

#include <QStyle>
#include <QStyleOptionHeader>

CListHeader::CListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setHighlightSections(false);
}

QSize CListHeader::sectionSizeFromContents(int logicalIndex) const
{
    if (!model())
        return {};
    ensurePolished();
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = logicalIndex;
    option.fontMetrics = fontMetrics();
    option.text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
}
