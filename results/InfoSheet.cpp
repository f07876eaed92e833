// The sheet adds its pages in tab order and has each page set up its list when it is created.
#include "InfoSheet.h"

CInfoSheet::CInfoSheet()
{
    setObjectName(QStringLiteral("resultSheet"));
    // A printed schedule starts with the loan itself, then the plan's key figures.
    m_repayPage.m_list.SetPrintHeading([this] { return m_summaryPage.LoanLines() + m_summaryPage.FigureLines(); });
}

bool CInfoSheet::Create(QWidget* parent)
{
    // The tabs are added once the sheet has its dialog's font: their captions are laid out once,
    // in the font they show in.
    setParent(parent);
    addTab(&m_repayPage, m_repayPage.Caption());
    addTab(&m_prepayPage, m_prepayPage.Caption());
    addTab(&m_ratePage, m_ratePage.Caption());
    addTab(&m_summaryPage, m_summaryPage.Caption());
    const bool result = OnInitDialog();
    show();
    return result;
}

bool CInfoSheet::OnInitDialog()
{
    // Every page's list gets its columns; the schedule page is the one shown.
    m_ratePage.OnInitDialog();
    m_prepayPage.OnInitDialog();
    m_repayPage.OnInitDialog();
    setCurrentWidget(&m_repayPage);
    return true;
}

void CInfoSheet::MoveWindow(const QRect& rect)
{
    setGeometry(rect);
    update();
}
