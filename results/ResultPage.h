// CResultPage: a page of the results sheet holding one report list, control 1019, that fills it.
#pragma once

#include <QWidget>
#include <array>
#include <cstddef>

#include "ListCtrl.h"
#include "PlanSummary.h"
#include "PlanTable.h"

/// Id of the list control on every result page.
inline constexpr int IDC_RESULT_LIST = 1019;

/// A column of a result list: title and width in pixels.
struct CColumnDef {
    const char* title;
    int width;
};

/// The columns of these titles at these widths, in order.
template <std::size_t N>
constexpr std::array<CColumnDef, N> ColumnDefs(const std::array<const char*, N>& titles, const std::array<int, N>& widths)
{
    std::array<CColumnDef, N> columns{};
    for (std::size_t c = 0; c < N; ++c)
        columns[c] = {titles[c], widths[c]};
    return columns;
}

class CResultPage : public QWidget {
    Q_OBJECT
public:
    /// The tab label is the caption of the page's template.
    QString Caption() const { return m_caption; }

    /// Column set-up, once the page's window exists: centred titles and widths, then grid lines
    /// and full-row selection added to the list's extended style.
    virtual bool OnInitDialog();

    /// Deletes all rows and builds them again from the plan table and the term.
    void FillList(const CPlanTable& plan, int termMonths);
    /// The same for a plan calculated from `inputs`.
    void FillList(const CPlanTable& plan, const CPlanInputs& inputs) { FillList(plan, inputs.termMonths); }

    CListCtrl m_list;

protected:
    CResultPage(const char* caption, const CColumnDef* columns, int columnCount);
    /// Appends the page's rows to the emptied list.
    virtual void AddRows(const CPlanTable& plan, int termMonths) = 0;

private:
    QString m_caption;
    const CColumnDef* m_columns;
    int m_columnCount;
};
