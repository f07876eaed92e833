// Shared layout of the result pages: one list over the whole page.
#include "ResultPage.h"

#include <QVBoxLayout>

#include "DialogUnits.h"

CResultPage::CResultPage(const char* caption, const CColumnDef* columns, int columnCount)
    : m_list(this), m_caption(QString::fromUtf8(caption)), m_columns(columns), m_columnCount(columnCount)
{
    // The control id, written as text, is the list's object name.
    m_list.setObjectName(QString::number(IDC_RESULT_LIST));
    m_list.setAccessibleName(m_caption);
    // The layout belongs to the page. Zero margins let the list cover the whole page.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&m_list);
}

bool CResultPage::OnInitDialog()
{
    // m_columns is kept only as a pointer, so the table given to the constructor must outlive the
    // page.
    for (int i = 0; i < m_columnCount; ++i)
        m_list.InsertColumn(i, QString::fromUtf8(m_columns[i].title), m_columns[i].width);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | CListCtrl::LVS_EX_GRIDLINES | CListCtrl::LVS_EX_FULLROWSELECT);
    m_list.WidenColumnsToContents();
    return true;
}

void CResultPage::FillList(const CPlanTable& plan, int termMonths)
{
    // Redraw is off while the rows are deleted and the subclass's AddRows appends new ones.
    m_list.SetRedraw(false);
    m_list.DeleteAllItems();
    AddRows(plan, termMonths);
    m_list.SetRedraw(true);
    // The widths are fitted after the new rows so that no cell text is cut.
    m_list.WidenColumnsToContents();
}
