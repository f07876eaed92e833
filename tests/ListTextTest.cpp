// The text of a report list's rows, without a widget: tab-separated lines as a spreadsheet pastes
// them and the CSV document of the export.
#include "ListText.h"

#include <gtest/gtest.h>

#include <cctype>

#include "ListModel.h"

namespace {

struct LineCase {
    const char* name;
    QStringList cells;
    QString line;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class TabSeparatedLineOf : public ::testing::TestWithParam<LineCase> {};

TEST_P(TabSeparatedLineOf, QuotesWhatASpreadsheetWouldSplit)
{
    EXPECT_EQ(TabSeparatedLine(GetParam().cells), GetParam().line);
}

// Expected lines by hand: a spreadsheet splits pasted text at tabs and line breaks unless the cell
// is quoted, and reads "" inside quotes as one quote.
INSTANTIATE_TEST_SUITE_P(
    Cells, TabSeparatedLineOf,
    ::testing::Values(LineCase{"plain", {"2024-01-15", "1", "2,650.00"}, "2024-01-15\t1\t2,650.00\n"},
                      LineCase{"empty cells kept", {"", "a", ""}, "\ta\t\n"},
                      LineCase{"tab", {"a\tb", "c"}, "\"a\tb\"\tc\n"},
                      LineCase{"line feed", {"第一行\n第二行"}, "\"第一行\n第二行\"\n"},
                      LineCase{"carriage return", {"a\rb"}, "\"a\rb\"\n"},
                      LineCase{"quote doubled", {"say \"hi\""}, "\"say \"\"hi\"\"\"\n"},
                      LineCase{"comma is no separator here", {"1,000", "x"}, "1,000\tx\n"}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

std::string Padded(double number, std::int32_t code)
{
    return " " + std::to_string(static_cast<int>(number)) + "/" + std::to_string(code) + " ";
}

/// Three columns, three rows: a date, a padded text, a cell formatted from its value, and a row left
/// empty but for its first cell.
class ListTextOfAModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_model.AddColumn(0, QStringLiteral("还款日期"));
        m_model.AddColumn(1, QStringLiteral("月份"));
        m_model.AddColumn(2, QStringLiteral("备注,说明"));
        int row = m_model.AppendRow(QStringLiteral("2024-01-15"));
        m_model.SetCell(row, 1, QStringLiteral("  1 "));
        m_model.SetCell(row, 2, QStringLiteral("甲"));
        row = m_model.AppendRow(QStringLiteral("2024-02-15"));
        m_model.SetCell(row, 1, CCellValue{&Padded, 2.0, 7});
        m_model.SetCell(row, 2, QStringLiteral("say \"hi\""));
        m_model.AppendRow(QStringLiteral("2024-03-15"));
    }

    CListModel m_model;
};

TEST_F(ListTextOfAModel, EveryColumnInOrderWithRowsTrimmed)
{
    EXPECT_EQ(ListTitleTexts(m_model), (QStringList{"还款日期", "月份", "备注,说明"}));
    EXPECT_EQ(ListRowTexts(m_model, 0), (QStringList{"2024-01-15", "1", "甲"}));
    EXPECT_EQ(ListRowTexts(m_model, 1), (QStringList{"2024-02-15", "2/7", "say \"hi\""}));
    EXPECT_EQ(ListRowTexts(m_model, 2), (QStringList{"2024-03-15", "", ""}));
}

TEST_F(ListTextOfAModel, TabSeparatedRowsAreTheTitlesAndTheRowsGiven)
{
    EXPECT_EQ(TabSeparatedRows(m_model, {0, 2}),
              QStringLiteral("还款日期\t月份\t备注,说明\n2024-01-15\t1\t甲\n2024-03-15\t\t\n"));
    EXPECT_EQ(TabSeparatedRows(m_model, {1}),
              QStringLiteral("还款日期\t月份\t备注,说明\n2024-02-15\t2/7\t\"say \"\"hi\"\"\"\n"));
    EXPECT_EQ(TabSeparatedRows(m_model, {}), QString()) << "nothing without a row, not even the titles";
}

TEST_F(ListTextOfAModel, CsvIsEveryRowInTheOneWriter)
{
    // By hand: the byte-order mark, CR LF after every line, a field with a comma or a quote quoted.
    EXPECT_EQ(ListCsvText(m_model), "\xEF\xBB\xBF"
                                    "还款日期,月份,\"备注,说明\"\r\n"
                                    "2024-01-15,1,甲\r\n"
                                    "2024-02-15,2/7,\"say \"\"hi\"\"\"\r\n"
                                    "2024-03-15,,\r\n");
}

TEST_F(ListTextOfAModel, ARemovedColumnTakesItsCellsAlong)
{
    m_model.AddColumn(2, QStringLiteral("计息天数"));
    m_model.SetCell(0, 2, QStringLiteral("31"));
    EXPECT_EQ(ListRowTexts(m_model, 0), (QStringList{"2024-01-15", "1", "31", "甲"}));
    EXPECT_EQ(ListRowTexts(m_model, 1), (QStringList{"2024-02-15", "2/7", "", "say \"hi\""}));
    ASSERT_TRUE(m_model.RemoveColumn(2));
    EXPECT_EQ(ListTitleTexts(m_model), (QStringList{"还款日期", "月份", "备注,说明"}));
    EXPECT_EQ(ListRowTexts(m_model, 0), (QStringList{"2024-01-15", "1", "甲"}));
    EXPECT_EQ(ListRowTexts(m_model, 1), (QStringList{"2024-02-15", "2/7", "say \"hi\""}));
    EXPECT_FALSE(m_model.RemoveColumn(3));
    EXPECT_FALSE(m_model.RemoveColumn(-1));
    EXPECT_EQ(m_model.columnCount(), 3);
}

}  // namespace
