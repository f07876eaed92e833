// The rate-change group of the main form, driven offscreen: the slot of the date, the message that
// names it, the rates written up to the end of the term, and the payments that follow from them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cmath>

#include "PlanTable.h"
#include "Resource.h"
#include "TessvaleDlg.h"
#include "UiTestSupport.h"

namespace {

/// The main form with a first payment of 2010-05-20 and a loan of 100 over `term` months at a base
/// rate of 6 %, equal installment, driven as a person would.
class Form {
public:
    explicit Form(const QString& term = QStringLiteral("12"))
    {
        dlg.show();
        ui::Pick(ui::Find<CDateTimeCtrl>(dlg, IDC_FIRST_PAY_DATE), QDate(2010, 5, 20));
        ui::Type(Edit(IDC_LOAN_AMOUNT), QStringLiteral("100"));
        ui::Type(Edit(IDC_TERM_MONTHS), term);
        ui::Type(Edit(IDC_ANNUAL_RATE), QStringLiteral("6"));
        ui::Choose(ui::Find<CComboBox>(dlg, IDC_REPAY_METHOD), 1);
    }

    QLineEdit* Edit(int id) { return ui::Find<QLineEdit>(dlg, id); }
    const CPlanTable& Plan() const { return dlg.Plan(); }

    std::vector<ui::ShownBox> Press(int id, std::function<void(QMessageBox*)> whileOpen = {})
    {
        ui::BoxAnswerer answerer;
        if (whileOpen)
            answerer.WhileOpen(std::move(whileOpen));
        ui::Click(ui::Find<QPushButton>(dlg, id));
        return answerer.Boxes();
    }

    /// Books a change to `rate` from `date` on; returns the boxes shown.
    std::vector<ui::ShownBox> ChangeRate(const QDate& date, const QString& rate,
                                         std::function<void(QMessageBox*)> whileOpen = {})
    {
        ui::Type(Edit(IDC_NEW_RATE), rate);
        ui::Pick(ui::Find<CDateTimeCtrl>(dlg, IDC_RATE_CHANGE_DATE), date);
        return Press(IDC_SUBMIT_RATE, std::move(whileOpen));
    }

    /// The second column of the rate list.
    QStringList RateTexts()
    {
        QStringList texts;
        for (const QStringList& row : ui::Rows(dlg.m_resultSheet.m_ratePage.m_list))
            texts.append(row.at(1));
        return texts;
    }

    CTessvaleDlg dlg;
};

/// The rate list's texts for a term of `count` slots: `before` up to slot `from`, `after` from it.
QStringList RateList(int count, double before, int from, double after)
{
    QStringList texts;
    for (int k = 0; k < count; ++k)
        texts.append(QString::asprintf("%8.2f", k < from ? before : after));
    return texts;
}

/// Slots 0 to 360 of the rate column as they should stand.
void ExpectRates(const CPlanTable& plan, double before, int from, double after, int to, double beyond)
{
    for (int k = 0; k < PLAN_SLOTS; ++k) {
        const double expected = k < from ? before : (k < to ? after : beyond);
        EXPECT_EQ(plan.m_rate[k], k == MAX_PAYMENTS ? 0.0 : expected) << "slot " << k;
    }
}

// A change to 3 after a Calculate at 6: slots worked out by hand (12 × years + months, plus 1 from
// the 20th on); the rate is written from that slot to the end of the term, 11, or not at all.
TEST(RateChangeEntry, WritesFromTheSlotOfTheDateToTheEndOfTheTerm)
{
    struct Case {
        QDate date;
        int slot;
        const char* message;
    };
    const Case cases[] = {
        {QDate(2010, 11, 20), 7, "已登记利率调整：2010-11-20起，自第8期起年利率 3%"}, {QDate(2010, 11, 19), 6, "已登记利率调整：2010-11-19起，自第7期起年利率 3%"},
        {QDate(2011, 4, 19), 11, "已登记利率调整：2011-04-19起，自第12期起年利率 3%"}, {QDate(2011, 4, 20), 12, "已登记利率调整：2011-04-20起，自第13期起年利率 3%"},
        {QDate(2010, 5, 20), 1, "已登记利率调整：2010-05-20起，自第2期起年利率 3%"},   {QDate(2010, 5, 19), 0, "未登记利率调整：2010-05-19 在首个还款日之前"},
        {QDate(2009, 12, 25), -4, "未登记利率调整：2009-12-25 在首个还款日之前"}, {QDate(2040, 5, 20), 361, "未登记利率调整：2040-05-20 超出360期"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Form form;
        ASSERT_TRUE(form.Press(IDC_CALCULATE).empty());
        const auto schedule = ui::Rows(form.dlg.m_resultSheet.m_repayPage.m_list);
        const auto payments = form.Plan().m_payment;
        const auto boxes = form.ChangeRate(c.date, "3");

        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(boxes[0].caption, QCoreApplication::applicationName());
        EXPECT_EQ(boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(boxes[0].icon, QMessageBox::NoIcon);
        EXPECT_EQ(boxes[0].owner, &form.dlg);

        const int from = c.slot > 0 && c.slot < 12 ? c.slot : 12;
        ExpectRates(form.Plan(), 6, from, 3, 12, 6);
        EXPECT_EQ(form.RateTexts(), RateList(12, 6, from, 3));
        // Nothing is recalculated and the schedule list is not refilled.
        EXPECT_EQ(ui::Rows(form.dlg.m_resultSheet.m_repayPage.m_list), schedule);
        EXPECT_EQ(form.Plan().m_payment, payments);
    }
}

// The payments before and after a change to 3 % at slot 7 of 100 over 12 months at 6 %: 8.6066 and
// 8.5427 to four decimals (figures of the published example for this plan; by hand, the annuity of
// 100 at 0.5 % a month over 12 months, then of the balance after 7 payments at 0.25 % over 5).
// Booked before any Calculate, the change leaves 0 in the slots before it until Calculate.
TEST(RateChangeEntry, ChangeBeforeTheFirstCalculateAndItsPayments)
{
    Form form;
    const auto boxes = form.ChangeRate(QDate(2010, 11, 20), "3");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "已登记利率调整：2010-11-20起，自第8期起年利率 3%");
    ExpectRates(form.Plan(), 0, 7, 3, 12, 0);
    EXPECT_EQ(form.RateTexts(), RateList(12, 0, 7, 3));

    ASSERT_TRUE(form.Press(IDC_CALCULATE).empty());
    ExpectRates(form.Plan(), 6, 7, 3, 12, 6);
    EXPECT_EQ(form.RateTexts(), RateList(12, 6, 7, 3));
    const auto rows = ui::Rows(form.dlg.m_resultSheet.m_repayPage.m_list);
    ASSERT_EQ(rows.size(), 12u);
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(testing::Message() << "slot " << k);
        const double payment = form.Plan().m_payment[k];
        EXPECT_EQ(std::round(payment * 10000) / 10000, k < 7 ? 8.6066 : 8.5427);
        EXPECT_EQ(rows[k][4], k < 7 ? "    8.61" : "    8.54");
        EXPECT_EQ(rows[k][3], QString::asprintf("%8.2f", form.Plan().m_interest[k]));
    }
    EXPECT_EQ(rows[0][3], "    0.50");  // 100 × 6 / 1200
    EXPECT_EQ(rows[11][8], "    0.00");
    EXPECT_EQ(form.Edit(IDC_LAST_PAY_DATE)->text(), "2011-04-20");
}

// Where two changes overlap, the one booked last wins: 5 from slot 3 then 4 from slot 8 leaves 5 in
// slots 3 to 7 and 4 in 8 to 11; the other way round, 5 in slots 3 to 11.
TEST(RateChangeEntry, OverlappingChangesTheLastBookedWins)
{
    const QDate slot3(2010, 7, 20), slot8(2010, 12, 20);
    {
        Form form;
        form.Press(IDC_CALCULATE);
        form.ChangeRate(slot3, "5");
        const auto boxes = form.ChangeRate(slot8, "4");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "已登记利率调整：2010-12-20起，自第9期起年利率 4%");
        QStringList expected = RateList(12, 6, 3, 5);
        for (int k = 8; k < 12; ++k)
            expected[k] = "    4.00";
        EXPECT_EQ(form.RateTexts(), expected);
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(form.Plan().m_rate[k], k < 3 ? 6.0 : (k < 8 ? 5.0 : 4.0)) << "slot " << k;
    }
    {
        Form form;
        form.Press(IDC_CALCULATE);
        form.ChangeRate(slot8, "4");
        form.ChangeRate(slot3, "5");
        EXPECT_EQ(form.RateTexts(), RateList(12, 6, 3, 5));
        ExpectRates(form.Plan(), 6, 3, 5, 12, 6);
    }
}

// The rate list is refilled once the message box has closed, whether or not a rate was written;
// the fields are not written back into the form.
TEST(RateChangeEntry, ListIsRefilledAfterTheBoxCloses)
{
    Form form;
    QStringList whileOpen{"not seen"};
    form.ChangeRate(QDate(2010, 11, 20), "3", [&](QMessageBox*) { whileOpen = form.RateTexts(); });
    EXPECT_EQ(whileOpen, QStringList());
    EXPECT_EQ(form.RateTexts(), RateList(12, 0, 7, 3));

    // A longer term typed meanwhile (between blanks, which the scan allows) and a date that writes
    // nothing: the list is refilled for the new term all the same.
    ui::Type(form.Edit(IDC_TERM_MONTHS), " 14 ");
    form.ChangeRate(QDate(2010, 5, 19), "9", [&](QMessageBox*) { whileOpen = form.RateTexts(); });
    EXPECT_EQ(whileOpen, RateList(12, 0, 7, 3));
    // A booked change reaches the term the form holds now: slots 12 and 13 take it too.
    EXPECT_EQ(form.RateTexts(), RateList(14, 0, 7, 3));
    EXPECT_EQ(form.dlg.m_termMonths, 14);
    EXPECT_EQ(form.Edit(IDC_TERM_MONTHS)->text(), " 14 ");
}

// A term above 360 is accepted by the form; a rate change then writes up to slot 359 and never
// past the table, and the rate list shows 360 rows.
TEST(RateChangeEntry, TermAbove360NeverWritesPastTheTable)
{
    Form form(QStringLiteral("400"));
    const auto boxes = form.ChangeRate(QDate(2010, 9, 20), "7.5");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "已登记利率调整：2010-09-20起，自第6期起年利率 7.5%");
    ExpectRates(form.Plan(), 0, 5, 7.5, MAX_PAYMENTS, 0);
    EXPECT_EQ(form.RateTexts(), RateList(MAX_PAYMENTS, 0, 5, 7.5));

    // Slot 360 lies behind the last payment slot, 361 outside the table: neither is written.
    for (const QDate date : {QDate(2040, 5, 19), QDate(2040, 5, 20), QDate(2100, 1, 1)}) {
        form.ChangeRate(date, "1");
        ExpectRates(form.Plan(), 0, 5, 7.5, MAX_PAYMENTS, 0);
    }
    EXPECT_EQ(form.Plan().m_rate[MAX_PAYMENTS], 0.0);
}

// An unreadable new rate stops the submit at edit 1003, the last one: the exchange's message, and
// the 3 % of the change before is not written again from the new slot.
TEST(RateChangeEntry, UnreadableRateBooksNothing)
{
    Form form;
    form.Press(IDC_CALCULATE);
    form.ChangeRate(QDate(2011, 3, 20), "3");  // slot 11
    const CPlanTable before = form.Plan();
    const auto boxes = form.ChangeRate(QDate(2011, 1, 20), "three");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "请输入一个数字。");
    ExpectRates(form.Plan(), 6, 11, 3, 12, 6);
    EXPECT_EQ(form.Plan().m_rateChangedAt, before.m_rateChangedAt);
    EXPECT_EQ(form.RateTexts(), RateList(12, 6, 11, 3));
}

}  // namespace
