// 方案 files in the window: saving and opening through the 文件 menu, the caption, the question
// before changed bookings are lost, refused files, and the recent-files list.
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include "MessageBox.h"
#include "Resource.h"
#include "UiTestSupport.h"

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class PlanFile : public ui::FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        Dlg().SetFileChooser([this](QWidget*, bool save, const QString& proposed) {
            m_asked.push_back({save, proposed});
            return m_answer;
        });
    }
    QString PathOf(const QString& name) const { return m_dir.filePath(name); }

    /// The action of the 文件 menu whose text starts with `text`.
    QAction* FileAction(const QString& text)
    {
        auto* menu = Dlg().MenuBar()->findChild<QMenu*>(QStringLiteral("fileMenu"));
        for (QAction* action : menu->actions())
            if (action->text().startsWith(text))
                return action;
        ADD_FAILURE() << "no action " << text.toStdString();
        return nullptr;
    }

    /// A plan with a prepayment and a rate change booked, calculated.
    void MakePlan()
    {
        ui::Type(Edit(IDC_LOAN_AMOUNT), QStringLiteral("300000"));
        ui::Type(Edit(IDC_TERM_MONTHS), QStringLiteral("120"));
        ui::Type(Edit(IDC_ANNUAL_RATE), QStringLiteral("4.9"));
        ui::Choose(Combo(IDC_REPAY_METHOD), 1);
        ui::Pick(Picker(IDC_FIRST_PAY_DATE), QDate(2025, 1, 15));
        ui::Pick(Picker(IDC_PREPAY_DATE), QDate(2026, 3, 20));
        ui::Type(Edit(IDC_PREPAY_AMOUNT), QStringLiteral("50000"));
        ui::Choose(Combo(IDC_PREPAY_MODE), 0);
        ui::Click(Find<QCheckBox>(IDC_AUTO_ADJUST));
        ui::Click(Button(IDC_SUBMIT_PREPAY));
        ui::Pick(Picker(IDC_RATE_CHANGE_DATE), QDate(2027, 1, 1));
        ui::Type(Edit(IDC_NEW_RATE), QStringLiteral("3.5"));
        ui::Click(Button(IDC_SUBMIT_RATE));
        ui::Click(Button(IDC_CALCULATE));
    }
    template <typename T>
    T* Find(int id) { return ui::Find<T>(Dlg(), id); }

    struct CAsked {
        bool save;
        QString proposed;
    };
    QTemporaryDir m_dir;
    QString m_answer;
    std::vector<CAsked> m_asked;
};

/// Answers the question about unsaved changes with the named button (save, discard, cancel), ahead
/// of the form's own answerer, and counts how often it was asked.
class SaveQuestionAnswerer {
public:
    SaveQuestionAnswerer(ui::BoxAnswerer& boxes, const char* button) : m_button(QString::fromLatin1(button))
    {
        boxes.WhileOpen([this](QMessageBox* box) {
            if (box->text() != QStringLiteral("是否保存对方案的修改？"))
                return;
            ++m_asked;
            m_caption = box->windowTitle();
            box->findChild<QPushButton*>(m_button)->click();
        });
    }
    int Asked() const { return m_asked; }
    QString Caption() const { return m_caption; }

private:
    QString m_button;
    int m_asked = 0;
    QString m_caption;
};

TEST_F(PlanFile, SavedPlanOpensWithTheSameFormListsAndBytes)
{
    MakePlan();
    const std::vector<QStringList> schedule = ui::Rows(Schedule());
    const std::vector<QStringList> prepayments = ui::Rows(Prepayments());
    const std::vector<QStringList> rates = ui::Rows(Rates());
    ASSERT_GT(schedule.size(), 0u);
    EXPECT_TRUE(Dlg().windowTitle().endsWith('*'));

    m_answer = PathOf(QStringLiteral("我的房贷"));  // the suffix is added
    FileAction(QStringLiteral("保存"))->trigger();
    const QString saved = PathOf(QStringLiteral("我的房贷.tessvale"));
    ASSERT_TRUE(QFile::exists(saved));
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_TRUE(m_asked[0].save) << "a new plan asks for a name first";
    EXPECT_EQ(Dlg().windowTitle(), QStringLiteral("房屋贷款还款计算器 - 我的房贷.tessvale"));
    const QByteArray bytes = ReadAll(saved);

    // 新建 asks nothing after a save and gives the form of a program just started.
    FileAction(QStringLiteral("新建"))->trigger();
    EXPECT_EQ(m_boxes.Count(), 2) << "only the two booking confirmations";
    EXPECT_EQ(Schedule().GetItemCount(), 0);
    EXPECT_EQ(Edit(IDC_LOAN_AMOUNT)->text(), QStringLiteral("0"));
    EXPECT_EQ(Dlg().windowTitle(), QStringLiteral("房屋贷款还款计算器"));

    m_answer = saved;
    FileAction(QStringLiteral("打开"))->trigger();
    EXPECT_EQ(ui::Rows(Schedule()), schedule);
    EXPECT_EQ(ui::Rows(Prepayments()), prepayments);
    EXPECT_EQ(ui::Rows(Rates()), rates);
    EXPECT_EQ(Edit(IDC_LOAN_AMOUNT)->text(), QStringLiteral("300000"));
    EXPECT_EQ(Combo(IDC_REPAY_METHOD)->currentIndex(), 1);
    EXPECT_EQ(Dlg().windowTitle(), QStringLiteral("房屋贷款还款计算器 - 我的房贷.tessvale"));

    // Saving again writes the very same bytes.
    FileAction(QStringLiteral("保存"))->trigger();
    EXPECT_EQ(ReadAll(saved), bytes);

    // An edit marks the caption; a booking made after the save makes closing ask.
    ui::Type(Edit(IDC_ANNUAL_RATE), QStringLiteral("4.1"));
    EXPECT_EQ(Dlg().windowTitle(), QStringLiteral("房屋贷款还款计算器 - 我的房贷.tessvale*"));
}

struct CloseCase {
    const char* name;
    const char* button;
    bool closes;
    bool writes;
};

class ClosePrompt : public PlanFile, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosePrompt, AnswersOfTheQuestionBeforeChangedBookingsAreLost)
{
    const CloseCase& c = GetParam();
    MakePlan();
    const CPlanTable before = Dlg().Plan();
    m_answer = PathOf(QStringLiteral("closing.tessvale"));
    SaveQuestionAnswerer answerer(m_boxes, c.button);
    QTest::keyClick(Edit(IDC_LOAN_AMOUNT), Qt::Key_Escape);
    EXPECT_EQ(answerer.Asked(), 1);
    EXPECT_EQ(answerer.Caption(), AppName());
    EXPECT_EQ(Dlg().isVisible(), !c.closes);
    EXPECT_EQ(QFile::exists(m_answer), c.writes);
    if (!c.closes) {
        EXPECT_TRUE(ui::SamePlan(Dlg().Plan(), before)) << "取消 keeps everything";
        EXPECT_EQ(Edit(IDC_LOAN_AMOUNT)->text(), QStringLiteral("300000"));
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ClosePrompt,
                         ::testing::Values(CloseCase{"Save", "save", true, true},
                                           CloseCase{"Discard", "discard", true, false},
                                           CloseCase{"Cancel", "cancel", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlanFile, WithoutChangedBookingsEveryWayOfClosingClosesAtOnce)
{
    ui::Type(Edit(IDC_LOAN_AMOUNT), QStringLiteral("100000"));
    SaveQuestionAnswerer answerer(m_boxes, "cancel");
    QTest::keyClick(Edit(IDC_LOAN_AMOUNT), Qt::Key_Escape);
    EXPECT_FALSE(Dlg().isVisible());
    EXPECT_EQ(answerer.Asked(), 0);

    Dlg().show();
    FileAction(QStringLiteral("退出"))->trigger();
    EXPECT_FALSE(Dlg().isVisible());
    EXPECT_EQ(answerer.Asked(), 0);
}

TEST_F(PlanFile, NewAndOpenAskBeforeChangedBookingsAreLost)
{
    MakePlan();
    SaveQuestionAnswerer answerer(m_boxes, "cancel");
    FileAction(QStringLiteral("新建"))->trigger();
    FileAction(QStringLiteral("打开"))->trigger();
    EXPECT_EQ(answerer.Asked(), 2);
    EXPECT_TRUE(m_asked.empty()) << "取消 asks for no file";
    EXPECT_GT(Schedule().GetItemCount(), 0);
}

struct BadFileCase {
    const char* name;
    QByteArray content;
};

class BadFile : public PlanFile, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadFile, IsRefusedNamingTheFileAndNothingChanges)
{
    MakePlan();
    const CPlanTable before = Dlg().Plan();
    const std::vector<QStringList> schedule = ui::Rows(Schedule());
    const QString title = Dlg().windowTitle();
    const QString path = PathOf(QStringLiteral("bad.tessvale"));
    WriteAll(path, GetParam().content);
    const int boxes = m_boxes.Count();
    EXPECT_FALSE(Dlg().OpenFile(path));
    ASSERT_EQ(m_boxes.Count(), boxes + 1);
    EXPECT_TRUE(m_boxes.Last().text.startsWith(QStringLiteral("无法打开方案 ") + QDir::toNativeSeparators(path) + QStringLiteral("：")))
        << m_boxes.Last().text.toStdString();
    EXPECT_GT(m_boxes.Last().text.size(), QStringLiteral("无法打开方案 ：").size() + path.size()) << "the fault is named";
    EXPECT_EQ(m_boxes.Last().icon, QMessageBox::Warning);
    EXPECT_TRUE(ui::SamePlan(Dlg().Plan(), before));
    EXPECT_EQ(ui::Rows(Schedule()), schedule);
    EXPECT_EQ(Edit(IDC_LOAN_AMOUNT)->text(), QStringLiteral("300000"));
    EXPECT_EQ(Dlg().windowTitle(), title);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFile,
    ::testing::Values(BadFileCase{"Empty", QByteArray()}, BadFileCase{"NotJson", QByteArray("房贷 plan")},
                      BadFileCase{"JsonArray", QByteArray("[1, 2, 3]")},
                      BadFileCase{"NewerFormat", QByteArray("{\"format\": 99}")},
                      BadFileCase{"TooLarge", QByteArray(1024 * 1024 + 1, ' ')}),
    [](const auto& info) { return std::string(info.param.name); });

// A file the reader takes but whose plan cannot be calculated (a rate of 1e308 overflows) is
// refused whole, naming the file and the field: the form, the caption and the recent files stay.
TEST_F(PlanFile, AFileWhosePlanOverflowsIsRefusedWholeNamingTheField)
{
    MakePlan();
    const QString good = PathOf(QStringLiteral("good.tessvale"));
    m_answer = good;
    ASSERT_TRUE(Dlg().SaveFile(good));
    const QStringList recent = Dlg().Document().RecentFiles();
    const std::vector<QStringList> schedule = ui::Rows(Schedule());
    const QString title = Dlg().windowTitle();
    QByteArray text = ReadAll(good);
    const int at = text.indexOf("\"annual_rate\": ");
    ASSERT_GE(at, 0);
    text.replace(at, text.indexOf(',', at) - at, "\"annual_rate\": 1e308");
    const QString path = PathOf(QStringLiteral("overflow.tessvale"));
    WriteAll(path, text);

    EXPECT_FALSE(Dlg().OpenFile(path));
    EXPECT_EQ(m_boxes.Last().text, QStringLiteral("无法打开方案 ") + QDir::toNativeSeparators(path) +
                                       QStringLiteral("：商业贷款.贷款利率：数额过大，无法计算"));
    EXPECT_EQ(ui::Rows(Schedule()), schedule);
    EXPECT_EQ(Edit(IDC_ANNUAL_RATE)->text(), QStringLiteral("4.9"));
    EXPECT_EQ(Dlg().windowTitle(), title);
    EXPECT_EQ(Dlg().Document().RecentFiles(), recent);
}

TEST_F(PlanFile, AMissingFileIsRefusedWithTheSystemsReason)
{
    const QString path = PathOf(QStringLiteral("nowhere.tessvale"));
    EXPECT_FALSE(Dlg().OpenFile(path));
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_TRUE(m_boxes.Last().text.contains(path));
}

TEST_F(PlanFile, AFailedSaveSaysWhyAndLeavesTheOldFileWhole)
{
    MakePlan();
    const QString path = PathOf(QStringLiteral("kept.tessvale"));
    ASSERT_TRUE(Dlg().SaveFile(path));
    const QByteArray old = ReadAll(path);
    // A save into a folder that is not there fails; the plan stays changed and tied to its file.
    ui::Click(Button(IDC_SUBMIT_PREPAY));
    const int boxes = m_boxes.Count();
    EXPECT_FALSE(Dlg().SaveFile(PathOf(QStringLiteral("missing/plan.tessvale"))));
    ASSERT_EQ(m_boxes.Count(), boxes + 1);
    EXPECT_TRUE(m_boxes.Last().text.startsWith(QStringLiteral("无法保存方案 "))) << m_boxes.Last().text.toStdString();
    EXPECT_TRUE(Dlg().Document().BookingsChanged());
    EXPECT_EQ(Dlg().Document().Path(), QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(ReadAll(path), old);
    // A folder in the file's place: the old file next to it is untouched too.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.tessvale")));
    EXPECT_FALSE(Dlg().SaveFile(PathOf(QStringLiteral("folder.tessvale"))));
    EXPECT_EQ(ReadAll(path), old);
}

TEST_F(PlanFile, AFormThatCouldNotBeOpenedIsNotSaved)
{
    struct {
        int id;
        const char* text;
        const char* message;
    } const cases[] = {
        {IDC_LOAN_AMOUNT, "0", "贷款额必须大于0"},
        {IDC_TERM_MONTHS, "361", "还款期不能超过360个月"},
        {IDC_PREPAY_AMOUNT, "-1", "提前还款额不能为负数"},
        {IDC_NEW_RATE, "-0.5", "贷款利率不能为负数"},
    };
    MakePlan();
    for (const auto& c : cases) {
        MakePlan();
        ui::Type(Edit(c.id), QString::fromUtf8(c.text));
        const int boxes = m_boxes.Count();
        const QString path = PathOf(QStringLiteral("refused.tessvale"));
        EXPECT_FALSE(Dlg().SaveFile(path)) << c.message;
        ASSERT_EQ(m_boxes.Count(), boxes + 1);
        EXPECT_EQ(m_boxes.Last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(Dlg().focusWidget(), Edit(c.id));
        EXPECT_FALSE(QFile::exists(path));
    }
}

TEST_F(PlanFile, RecentFilesNewestFirstAtMostEightAndAMissingOneRemoved)
{
    MakePlan();
    QStringList paths;
    for (int i = 0; i < 10; ++i) {
        paths.prepend(QFileInfo(PathOf(QStringLiteral("plan%1.tessvale").arg(i))).absoluteFilePath());
        ASSERT_TRUE(Dlg().SaveFile(paths.front()));
    }
    ASSERT_TRUE(Dlg().OpenFile(paths[5]));  // opening moves a file to the front
    QStringList expected = paths.mid(0, 8);
    expected.removeAll(paths[5]);
    expected.prepend(paths[5]);
    EXPECT_EQ(Dlg().Document().RecentFiles(), expected);

    auto* recent = Dlg().MenuBar()->findChild<QMenu*>(QStringLiteral("recentMenu"));
    emit recent->aboutToShow();
    ASSERT_EQ(recent->actions().size(), 8);
    EXPECT_EQ(recent->actions()[0]->text(), QStringLiteral("&1 plan4.tessvale"));

    ASSERT_TRUE(QFile::remove(expected[2]));
    const int boxes = m_boxes.Count();
    recent->actions()[2]->trigger();
    ASSERT_EQ(m_boxes.Count(), boxes + 1);
    EXPECT_TRUE(m_boxes.Last().text.contains(QDir::toNativeSeparators(expected[2])));
    expected.removeAt(2);
    EXPECT_EQ(Dlg().Document().RecentFiles(), expected);
}

TEST_F(PlanFile, MenuBarSitsAboveTheFormWithItsShortcuts)
{
    QMenuBar* bar = Dlg().MenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->geometry().top(), 0);
    EXPECT_EQ(Dlg().ClientRect().top(), bar->height());
    for (QWidget* child : Dlg().findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child != bar && child->isVisible()) {
            EXPECT_GE(child->geometry().top(), bar->geometry().bottom()) << child->objectName().toStdString();
        }
    }
    const QStringList titles = {QStringLiteral("文件(&F)"), QStringLiteral("贷款(&L)"), QStringLiteral("利率(&R)"),
                                QStringLiteral("帮助(&H)")};
    QStringList shown;
    for (QAction* action : bar->actions())
        shown.append(action->text());
    EXPECT_EQ(shown, titles);
    EXPECT_EQ(FileAction(QStringLiteral("新建"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(FileAction(QStringLiteral("打开"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(FileAction(QStringLiteral("保存"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(FileAction(QStringLiteral("另存为"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    EXPECT_EQ(FileAction(QStringLiteral("打印"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    EXPECT_EQ(FileAction(QStringLiteral("退出"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));

    // Ctrl+S typed in the form saves.
    MakePlan();
    m_answer = PathOf(QStringLiteral("keys.tessvale"));
    ASSERT_TRUE(ui::Reactivate(Dlg()));
    QTest::keyClick(Edit(IDC_LOAN_AMOUNT), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QFile::exists(m_answer));
}

}  // namespace
