// CInfoSheet: the tabbed results sheet below the form, holding the three list pages and
// the summary page.
#pragma once

#include <QTabWidget>

#include "InterestRatInfo.h"
#include "PayBeforeLastDayInfo.h"
#include "RepayInfo.h"
#include "SummaryInfo.h"

class CInfoSheet : public QTabWidget {
    Q_OBJECT
public:
    CInfoSheet();

    /// Creates the sheet as a child of the dialog and sets up every page's list.
    bool Create(QWidget* parent);
    /// Places the sheet at a rectangle of the parent's client area, in pixels.
    void MoveWindow(const QRect& rect);

    CRepayInfo m_repayPage;
    CInterestRatInfo m_ratePage;
    CPayBeforeLastDayInfo m_prepayPage;
    CSummaryInfo m_summaryPage;

protected:
    bool OnInitDialog();
};
