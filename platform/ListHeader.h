// CListHeader: the column titles of a report list, never highlighted, and measured in the font they
// are drawn in.
#pragma once

#include <QHeaderView>

class CListHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit CListHeader(QWidget* parent = nullptr);

protected:
    /// The room a title needs in the header's own font. Qt measures titles in bold, in case their
    /// section is highlighted; these never are, and a bold face would be loaded only to measure.
    QSize sectionSizeFromContents(int logicalIndex) const override;
};
