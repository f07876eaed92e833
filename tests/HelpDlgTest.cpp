// The help window, driven offscreen: its text from the resources, the section of each field of the
// form, opening at a section, one window per form, Esc, use beside a modal form, and the worked
// examples of the text checked against the planner's own figures.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <sstream>
#include <string>
#include <vector>

#include "GroupBox.h"
#include "HelpDlg.h"
#include "PlanCommand.h"
#include "Resource.h"
#include "TessvaleDlg.h"
#include "UiTestSupport.h"

namespace {

/// Every control of the form with an id.
constexpr int kFormControls[] = {IDC_LOAN_AMOUNT,   IDC_TERM_MONTHS,   IDC_ANNUAL_RATE,      IDC_NEW_RATE,
                                 IDC_REPAY_METHOD,  IDC_FIRST_PAY_DATE, IDC_LAST_PAY_DATE,   IDC_PREPAY_AMOUNT,
                                 IDC_PREPAY_DATE,   IDC_SUBMIT_PREPAY, IDC_CALCULATE,        IDC_CLEAR,
                                 IDC_REDUCE_MONTHS, IDC_PREPAY_MODE,   IDC_AUTO_ADJUST,      IDC_RATE_CHANGE_DATE,
                                 IDC_SUBMIT_RATE};

/// The fields of the form: each has a section headed by its label.
constexpr int kFields[] = {IDC_LOAN_AMOUNT,    IDC_TERM_MONTHS,   IDC_ANNUAL_RATE,   IDC_REPAY_METHOD,
                           IDC_FIRST_PAY_DATE, IDC_LAST_PAY_DATE, IDC_PREPAY_DATE,   IDC_PREPAY_AMOUNT,
                           IDC_PREPAY_MODE,    IDC_REDUCE_MONTHS, IDC_AUTO_ADJUST,   IDC_RATE_CHANGE_DATE,
                           IDC_NEW_RATE};

/// The block that carries the anchor of that name (an invalid block where there is none).
QTextBlock BlockOfAnchor(const QTextDocument& document, const QString& anchor)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorNames().contains(anchor))
                return block;
        }
    }
    return {};
}

/// Every link of the text to a place in it ("#name").
QStringList InternalLinks(const QTextDocument& document)
{
    QStringList links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QString href = it.fragment().charFormat().anchorHref();
            if (href.startsWith('#') && !links.contains(href.mid(1)))
                links.append(href.mid(1));
        }
    }
    return links;
}

/// A heading of the text: its level (1 to 3), its text and the text of its section up to the
/// next heading.
struct Heading {
    int level;
    QString text;
    QString section;
};

std::vector<Heading> Headings(const QTextDocument& document)
{
    std::vector<Heading> headings;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level > 0)
            headings.push_back({level, block.text().trimmed(), QString()});
        else if (!headings.empty())
            headings.back().section += block.text() + '\n';
    }
    return headings;
}

/// The help window of the owner's window, if one was opened.
CHelpDlg* HelpOf(QWidget& owner)
{
    return owner.findChild<CHelpDlg*>(QString(), Qt::FindDirectChildrenOnly);
}

/// A window that owns the help as the form does.
class HelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_owner.resize(400, 300);
        m_owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_owner));
    }

    /// Opens the help at anchor and waits until it is on screen.
    CHelpDlg* Open(const QString& anchor)
    {
        CHelpDlg::ShowTopic(&m_owner, anchor);
        CHelpDlg* help = HelpOf(m_owner);
        if (help) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(help));
        }
        return help;
    }

    QDialog m_owner;
};

// The text is the resource's, shown from there, with the window's Chinese title.
TEST_F(HelpTest, TextComesFromTheResources)
{
    QFile file(QStringLiteral(":/res/help/help.html"));
    // The resources are registered by the first help window.
    CHelpDlg* help = Open(QString());
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    EXPECT_EQ(help->Browser()->source().adjusted(QUrl::RemoveFragment), QUrl(QString::fromLatin1(CHelpDlg::HELP_URL)));
    QTextDocument fromFile;
    fromFile.setHtml(html);
    EXPECT_EQ(help->Browser()->document()->toPlainText(), fromFile.toPlainText());
    EXPECT_EQ(help->windowTitle(), QStringLiteral("房屋贷款还款计算器 帮助"));
    EXPECT_FALSE(help->isModal());
}

// Each field's section exists, is headed by the field's label as the form shows it, and lies in
// the section of the field's group; buttons lead to the section of what they do; other ids to none.
TEST_F(HelpTest, EveryFieldHasTheSectionOfItsLabel)
{
    CTessvaleDlg form;
    CHelpDlg help(nullptr);
    const QTextDocument& document = *help.Browser()->document();
    for (int id : kFormControls) {
        SCOPED_TRACE(id);
        const QString anchor = CHelpDlg::AnchorOfControl(id);
        ASSERT_FALSE(anchor.isEmpty());
        EXPECT_TRUE(BlockOfAnchor(document, anchor).isValid()) << anchor.toStdString();
    }
    for (int id : kFields) {
        SCOPED_TRACE(id);
        QWidget* control = ui::Find<QWidget>(form, id);
        ASSERT_NE(control, nullptr);
        QString label;
        if (auto* check = qobject_cast<QCheckBox*>(control))
            label = check->text();
        for (QLabel* candidate : form.findChildren<QLabel*>()) {
            if (candidate->buddy() == control)
                label = candidate->text();
        }
        label = label.trimmed();
        label.remove(QRegularExpression(QStringLiteral("[:：]$")));
        ASSERT_FALSE(label.isEmpty());
        const QTextBlock heading = BlockOfAnchor(document, CHelpDlg::AnchorOfControl(id));
        ASSERT_TRUE(heading.isValid());
        EXPECT_EQ(heading.text().trimmed(), label);
        EXPECT_EQ(heading.blockFormat().headingLevel(), 3);
        // The heading above it names the group the field stands in.
        QString group;
        for (CGroupBox* box : form.findChildren<CGroupBox*>()) {
            if (box->parentWidget() == control->parentWidget() && box->geometry().contains(control->geometry()))
                group = box->accessibleName();
        }
        ASSERT_FALSE(group.isEmpty());
        QTextBlock above = heading.previous();
        while (above.isValid() && above.blockFormat().headingLevel() != 2)
            above = above.previous();
        ASSERT_TRUE(above.isValid());
        EXPECT_EQ(above.text().trimmed(), group);
    }
    for (int other : {-1, 0, IDD_TESSVALE_DIALOG, 1019, 99999})
        EXPECT_TRUE(CHelpDlg::AnchorOfControl(other).isEmpty()) << other;
}

// Every link of the text leads to a place in it.
TEST_F(HelpTest, EveryLinkLeadsToASection)
{
    CHelpDlg help(nullptr);
    const QTextDocument& document = *help.Browser()->document();
    const QStringList links = InternalLinks(document);
    EXPECT_GE(links.size(), 20);
    for (const QString& link : links)
        EXPECT_TRUE(BlockOfAnchor(document, link).isValid()) << link.toStdString();
}

// ShowTopic opens the window scrolled so that the section's heading is in view, at the top of the
// view unless the text ends first; an empty anchor shows the top. The one window is reused.
TEST_F(HelpTest, ShowTopicOpensAtTheSection)
{
    QStringList anchors = {QString()};
    for (int id : kFormControls)
        anchors.append(CHelpDlg::AnchorOfControl(id));
    anchors += {QStringLiteral("methods"), QStringLiteral("handlings"), QStringLiteral("lpr"),
                QStringLiteral("fund-table"), QStringLiteral("combined"), QStringLiteral("daily-interest"),
                QStringLiteral("scenario"), QStringLiteral("summary"), QStringLiteral("copy-export-print"),
                QStringLiteral("planner"), QString()};
    CHelpDlg* first = nullptr;
    for (const QString& anchor : anchors) {
        SCOPED_TRACE(anchor.toStdString());
        CHelpDlg* help = Open(anchor);
        ASSERT_NE(help, nullptr);
        if (!first)
            first = help;
        EXPECT_EQ(help, first);
        EXPECT_EQ(m_owner.findChildren<CHelpDlg*>().size(), 1);
        EXPECT_TRUE(help->isVisible());
        QTextBrowser* browser = help->Browser();
        const QScrollBar* bar = browser->verticalScrollBar();
        if (anchor.isEmpty()) {
            EXPECT_EQ(bar->value(), 0);
            continue;
        }
        EXPECT_EQ(browser->source().fragment(), anchor);
        const QTextBlock heading = BlockOfAnchor(*browser->document(), anchor);
        ASSERT_TRUE(heading.isValid());
        EXPECT_GT(heading.blockFormat().headingLevel(), 0);
        const QRectF rect = browser->document()->documentLayout()->blockBoundingRect(heading);
        const int top = bar->value();
        const int bottom = top + browser->viewport()->height();
        EXPECT_GE(rect.top(), top - 1);
        EXPECT_LE(rect.bottom(), bottom);
        if (bar->value() != bar->maximum()) {
            EXPECT_LE(rect.top(), top + 1) << "the heading is not at the top of the view";
        }
    }
}

// The window fits the screen, does not cover the form where there is room beside it (else keeps
// to the screen's edge), and Esc closes it; the next ShowTopic shows it again.
TEST_F(HelpTest, FitsTheScreenAndClosesWithEsc)
{
    CHelpDlg* help = Open(QStringLiteral("planner"));
    ASSERT_NE(help, nullptr);
    const QRect available = help->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(help->frameGeometry()))
        << "help at " << help->frameGeometry().x() << "," << help->frameGeometry().y() << " sized "
        << help->frameGeometry().width() << "x" << help->frameGeometry().height();
    EXPECT_GE(help->width(), 400);
    EXPECT_GE(help->height(), 400);
    const QRect owner = m_owner.frameGeometry();
    const QRect placed = help->frameGeometry();
    if (owner.right() + placed.width() <= available.right() || owner.left() - placed.width() >= available.left()) {
        EXPECT_FALSE(placed.intersects(owner));
    } else {
        EXPECT_TRUE(placed.right() == available.right() || placed.left() == available.left());
    }

    QTest::keyClick(help->Browser(), Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
    EXPECT_TRUE(m_owner.isVisible());
    CHelpDlg* again = Open(QStringLiteral("loan-amount"));
    EXPECT_EQ(again, help);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->Browser()->source().fragment(), QStringLiteral("loan-amount"));
}

// The form runs modally: the help, a window of its own, still takes the mouse while it runs, and
// a click on a link of the contents goes to that section.
TEST_F(HelpTest, TakesTheMouseBesideAModalForm)
{
    // A dialog runs modally only when it is shown by exec().
    m_owner.hide();
    QString reached;
    bool ownerWasModal = false;
    QTimer::singleShot(0, &m_owner, [&] {
        ownerWasModal = QApplication::activeModalWidget() == &m_owner;
        CHelpDlg* help = Open(QString());
        if (help) {
            QTextBrowser* browser = help->Browser();
            QTextCursor link(browser->document());
            bool found = false;
            for (QTextBlock block = browser->document()->begin(); block.isValid() && !found; block = block.next()) {
                for (auto it = block.begin(); !it.atEnd() && !found; ++it) {
                    if (it.fragment().charFormat().anchorHref() == QStringLiteral("#daily-interest")) {
                        link.setPosition(it.fragment().position());
                        found = true;
                    }
                }
            }
            EXPECT_TRUE(found);
            const QRect before = browser->cursorRect(link);
            link.movePosition(QTextCursor::NextCharacter);
            const QRect after = browser->cursorRect(link);
            const QPoint middle((before.left() + after.left()) / 2, before.center().y());
            // Through the window system, where a window that a modal one blocks takes no input.
            QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, browser->viewport()->mapTo(help, middle));
            QApplication::processEvents();
            reached = browser->source().fragment();
        }
        m_owner.reject();
    });
    m_owner.exec();
    EXPECT_TRUE(ownerWasModal);
    EXPECT_EQ(reached, QStringLiteral("daily-interest"));
}

// The text is Chinese, every topic has its heading with the words a buyer looks for, and every
// section gives a worked example with figures.
TEST_F(HelpTest, TextIsChineseAndCoversEveryTopic)
{
    CHelpDlg help(nullptr);
    const QTextDocument& document = *help.Browser()->document();
    const QString text = document.toPlainText();
    int han = 0;
    int latin = 0;
    for (QChar c : text) {
        if (c.script() == QChar::Script_Han)
            ++han;
        else if (c.script() == QChar::Script_Latin && c.isLetter())
            ++latin;
    }
    EXPECT_GT(han, 4000);
    EXPECT_GT(han, 4 * latin) << han << " Han, " << latin << " Latin letters";

    struct Topic {
        const char* heading;
        std::vector<const char*> words;
    };
    const Topic topics[] = {
        {"房屋贷款还款计算器 帮助", {"计算", "F1"}},
        {"总贷款额", {"1,000,000", "100万"}},
        {"还款期", {"360"}},
        {"贷款利率(%)", {"%"}},
        {"还款方式", {"等额本金", "等额本息"}},
        {"首个还款日", {"最后一天"}},
        {"最后还款日", {}},
        {"计算与清空", {"清空"}},
        {"提前还款", {"提交"}},
        {"提前还款日", {}},
        {"提前还款额", {}},
        {"处理方式", {"请选择处理方式"}},
        {"减少还款期", {}},
        {"自动调整还款期", {}},
        {"利率调整", {"提交"}},
        {"利率调整日", {}},
        {"等额本金与等额本息", {"等额本金", "等额本息"}},
        {"缩短还款期与减少月还款额", {"缩短还款期", "减少月还款额"}},
        {"LPR定价", {"加点", "重定价日", "重定价周期", "按LPR定价..."}},
        {"公积金利率表", {"按公积金利率表定价...", "LPR与公积金利率表..."}},
        {"组合贷款", {"组合贷款（商业+公积金）", "组合还款"}},
        {"按日计息", {"计息方式", "放款日", "年利率 ÷ 360", "分", "3553.87", "3481.65"}},
        {"方案文件", {".tessvale", "“文件”菜单", "是否保存对方案的修改？"}},
        {"汇总", {"总利息"}},
        {"复制、导出与打印", {"复制", "导出 CSV...", "打印..."}},
        {"命令行工具 tessvale-plan", {"tessvale-plan --loan", "--help"}},
    };
    const std::vector<Heading> headings = Headings(document);
    for (const Topic& topic : topics) {
        SCOPED_TRACE(topic.heading);
        const QString name = QString::fromUtf8(topic.heading);
        auto found = std::find_if(headings.begin(), headings.end(), [&](const Heading& h) { return h.text == name; });
        ASSERT_NE(found, headings.end());
        // A topic's section runs to the next heading of its level or above.
        QString section = found->section;
        for (auto next = found + 1; next != headings.end() && next->level > found->level; ++next)
            section += next->text + '\n' + next->section;
        for (const char* word : topic.words)
            EXPECT_TRUE(section.contains(QString::fromUtf8(word))) << word;
        EXPECT_TRUE(section.contains(QRegularExpression(QStringLiteral("例：[^\n]*\\d")))) << "no worked example";
    }
    // The 利率调整 group's rate has a section of its own, headed like the base rate.
    EXPECT_EQ(std::count_if(headings.begin(), headings.end(),
                            [](const Heading& h) { return h.text == QStringLiteral("贷款利率(%)"); }),
              2);
}

/// A worked example of the help text and the planner run that gives its figure.
struct Example {
    std::string name;
    std::string arguments;
    /// A line of the planner's key figures ("每月还款"); "月份 N" for the payment of month N,
    /// "利息 N" for its interest, "日期 N" for its date, "提前还款" for the payment a prepayment is
    /// paid with ("第N期（DATE）").
    std::string figure;
    /// Which of the lines of that name (the parts of a 组合贷款 repeat them), from 0.
    int occurrence;
    /// The words of the help before the figure, and the figure as the help writes it.
    std::string words;
    std::string quoted;
};

/// The planner's figure for an example (see Example::figure); rows are read from the first table.
std::string PlannerFigure(const std::string& output, const std::string& figure, int occurrence)
{
    std::istringstream lines(output);
    std::string line;
    const bool payment = figure.rfind("月份 ", 0) == 0;
    const bool interestOf = figure.rfind("利息 ", 0) == 0;
    const bool date = figure.rfind("日期 ", 0) == 0;
    const bool prepaid = figure == "提前还款";
    if (payment || interestOf || date || prepaid) {
        const std::string month = prepaid ? std::string() : figure.substr(figure.find(' ') + 1);
        while (std::getline(lines, line)) {
            std::istringstream cells(line);
            std::string rowDate, number, principal, interest, rowPayment;
            if (!(cells >> rowDate >> number >> principal >> interest >> rowPayment))
                continue;
            if (prepaid && line.find("提前还款") != std::string::npos)
                return "第" + number + "期（" + rowDate + "）";
            if (!prepaid && number == month)
                return payment ? rowPayment : interestOf ? interest : rowDate;
        }
        return {};
    }
    int seen = 0;
    while (std::getline(lines, line)) {
        if (line.rfind(figure + "  ", 0) == 0 && seen++ == occurrence) {
            std::string value = line.substr(figure.size());
            value.erase(0, value.find_first_not_of(' '));
            return value;
        }
    }
    return {};
}

/// A figure without grouping commas and unit, to compare the planner's with the help's.
std::string Normalized(std::string figure)
{
    std::erase(figure, ',');
    for (const std::string unit : {" 元", "个月"}) {
        if (figure.size() > unit.size() && figure.compare(figure.size() - unit.size(), unit.size(), unit) == 0)
            figure.erase(figure.size() - unit.size());
    }
    return figure;
}

class HelpExampleTest : public ::testing::TestWithParam<Example> {};

// Each figure the help quotes is the one the planner computes for that example.
TEST_P(HelpExampleTest, QuotesThePlannersFigure)
{
    const Example& example = GetParam();
    std::vector<std::string> words = {"tessvale-plan"};
    std::istringstream arguments(example.arguments);
    for (std::string word; arguments >> word;)
        words.push_back(word);
    std::vector<const char*> argv;
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunPlanCommand(static_cast<int>(argv.size()), argv.data(), out, err), 0) << err.str();
    const std::string figure = PlannerFigure(out.str(), example.figure, example.occurrence);
    ASSERT_FALSE(figure.empty()) << example.figure;
    EXPECT_EQ(Normalized(figure), Normalized(example.quoted));

    CHelpDlg help(nullptr);
    const std::string inHelp = example.words + example.quoted;
    EXPECT_TRUE(help.Browser()->document()->toPlainText().contains(QString::fromStdString(inHelp))) << inHelp;
}

const std::string kLoan = "--loan 1000000 --months 360 --rate 4.9 --method installment --first 2025-01-15";
const std::string kPrepay = kLoan + " --prepay 2027-01-10:100000:";
const std::string kCombined = "--loan 700000 --months 360 --rate 3.1 --method installment --first 2025-07-15 "
                              "--fund-loan 300000 --fund-months 360 --fund-rate 2.6";
const std::string kTerm240 = "--loan 1000000 --months 240 --rate 4.9 --method installment --first 2025-01-15";
const std::string kLoan35 = "--loan 1000000 --months 360 --rate 3.5 --method installment --first 2025-01-15";
const std::string kLoan42 = "--loan 1000000 --months 360 --rate 4.2 --method installment --first 2025-01-15";
const std::string kPrincipal = "--loan 1000000 --months 360 --rate 4.9 --method principal --first 2025-01-15";
const std::string kMonthEnd = "--loan 1000000 --months 360 --rate 4.9 --method installment --first 2025-01-31";
const std::string kAllCommercial = "--loan 1000000 --months 360 --rate 3.1 --method installment --first 2025-07-15";
// The 按日计息 example counted by months, beside the bank's figures.
const std::string kDailyExample = "--loan 800000 --months 360 --rate 3.25 --method installment --first 2025-02-15";
const std::string kLpr = "--loan 1000000 --months 360 --method installment --first 2025-01-15 --lpr-spread -30";
const std::string kFund = "--loan 300000 --months 360 --method installment --first 2025-01-15 --fund-repricing";

const Example kExamples[] = {
    {"MonthlyPayment", kLoan, "每月还款", 0, "月还款额都是 ", "5307.27"},
    {"TotalInterest", kLoan, "累计还款利息", 0, "“汇总”显示总利息 ", "910,616.19 元"},
    {"LastPayDate", kLoan, "最后还款日期", 0, "最后还款日为 ", "2054-12-15"},
    {"Term240", kTerm240, "每月还款", 0, "还款期 240（20 年）时每月还 ", "6544.44"},
    {"Term240Interest", kTerm240, "累计还款利息", 0, "6544.44，总利息 ", "570,665.72 元"},
    {"Rate35", kLoan35, "每月还款", 0, "利率 3.5% 时月供 ", "4490.45"},
    {"Rate42", kLoan42, "每月还款", 0, "月供从 5307.27 变为 ", "4890.17"},
    {"PrincipalFirst", kPrincipal, "首月还款", 0, "", "6,861.11 元"},
    {"PrincipalFirstInWords", kPrincipal, "首月还款", 0, "等额本金第1期还 ", "6861.11"},
    {"PrincipalLast", kPrincipal, "末月还款", 0, "", "2,789.12 元"},
    {"PrincipalDecrease", kPrincipal, "每月递减", 0, "以后每期少 ", "11.34"},
    {"PrincipalInterest", kPrincipal, "累计还款利息", 0, "", "737,041.67 元"},
    {"MonthEndFebruary", kMonthEnd, "日期 2", 0, "之后的还款日是 ", "2025-02-28"},
    {"MonthEndMarch", kMonthEnd, "日期 3", 0, "2025-02-28、", "2025-03-31"},
    {"MonthEndApril", kMonthEnd, "日期 4", 0, "2025-03-31、", "2025-04-30"},
    {"ShortenPaidWith", kPrepay + "shorten", "提前还款", 0, "这笔钱随", "第25期（2027-01-15）"},
    {"ShortenPayment", kPrepay + "shorten", "月份 26", 0, "之后每期还 ", "5300.50"},
    {"ShortenTerm", kPrepay + "shorten", "实际还款期数", 0, "还款期数 ", "296个月"},
    {"ShortenLastDate", kPrepay + "shorten", "最后还款日期", 0, "计算后变为 ", "2049-08-15"},
    {"ShortenSaved", kPrepay + "shorten", "提前还款节省利息", 0, "节省利息 ", "241,499.79 元"},
    {"ShortenMonths", kPrepay + "shorten", "提前还款缩短", 0, "提前还款缩短 ", "64个月"},
    {"ShortenInterest", kPrepay + "shorten", "累计还款利息", 0, "", "669,116.40 元"},
    {"ShortenPlanner", kPrepay + "shorten", "累计还款利息", 0, "累计还款利息  ", "669116.40"},
    {"ShortenOther", kPrepay + "shorten", "另一种处理方式总利息", 0, "另一种处理方式总利息 ", "826,917.63 元"},
    {"ReducePayment", kPrepay + "reduce", "月份 26", 0, "月供从 5307.27 降到 ", "4758.91"},
    {"ReduceInterest", kPrepay + "reduce", "累计还款利息", 0, "", "826,917.63 元"},
    {"ReduceSaved", kPrepay + "reduce", "提前还款节省利息", 0, "", "83,698.57 元"},
    {"GivenMonthsPayment", kPrepay + "shorten:60", "月份 26", 0, "第26期起每期还 ", "5258.35"},
    {"GivenMonthsLastDate", kPrepay + "shorten:60", "最后还款日期", 0, "最后还款日 ", "2049-12-15"},
    {"CutPrepayment", kLoan + " --prepay 2027-01-10:2000000:shorten", "最后还款日期", 0, "最后还款日变为 ", "2027-01-15"},
    {"OnAPaymentDay", kLoan + " --prepay 2027-01-15:100000:shorten", "提前还款", 0, "2027-01-15 则算在", "第26期（2027-02-15）"},
    {"OnADayBefore", kPrepay + "reduce", "提前还款", 0, "2027-01-10 算在", "第25期（2027-01-15）"},
    {"RateChangePayment", kLoan + " --rate-change 2027-01-10:4.2", "月份 25", 0, "月供由 5307.27 降为 ", "4910.16"},
    {"RateChangeInterest", kLoan + " --rate-change 2027-01-10:4.2", "累计还款利息", 0, "总利息由 910,616.19 元降为 ", "777,189.39 元"},
    {"LprFirst", kLpr, "月份 1", 0, "首期利率 3.3%，月供 ", "4379.55"},
    {"LprRepriced", kLpr, "月份 13", 0, "第13期（2026-01-15）起月供 ", "4326.16"},
    {"FundFirst", kFund, "月份 1", 0, "首期利率 2.85%，月供 ", "1240.67"},
    {"FundRepriced", kFund, "月份 13", 0, "第13期（2026-01-15）起月供 ", "1202.13"},
    {"CombinedCommercial", kCombined, "每月还款", 0, "商贷月供 ", "2989.11"},
    {"CombinedFund", kCombined, "每月还款", 1, "公积金月供 ", "1201.02"},
    {"CombinedPayment", kCombined, "首月还款", 0, "合计月供 ", "4190.13"},
    {"CombinedInterest", kCombined, "累计还款利息", 2, "合计总利息 ", "508,448.21 元"},
    {"AllCommercial", kAllCommercial, "每月还款", 0, "按 3.1% 的商贷借，月供 ", "4270.16"},
    {"AllCommercialInterest", kAllCommercial, "累计还款利息", 0, "4270.16，总利息 ", "537,259.04 元"},
    {"MonthlyCounting", kDailyExample, "每月还款", 0, "按月计息时每期都是 ", "3481.65"},
    {"MonthlyCountingFirstInterest", kDailyExample, "利息 1", 0, "第一期利息为 ", "2166.67"},
};

INSTANTIATE_TEST_SUITE_P(Help, HelpExampleTest, ::testing::ValuesIn(kExamples),
                         [](const ::testing::TestParamInfo<Example>& info) { return std::string(info.param.name); });

}  // namespace
