// The 文件 menu on the plan model: a plan is replaced only by one that opened and calculated whole.
#include "DocumentController.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>
#include <QWidget>

#include "MessageBox.h"
#include "RateTablesDlg.h"

namespace {

// If the documents location does not exist, the home folder is used instead.
QString DocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? documents : QDir::homePath();
}

// Opening uses the static dialog. Saving builds a dialog object so that a name typed without an
// extension gets "tessvale" added. A cancel returns an empty string either way.
QString ChooseFileWithDialog(QWidget* parent, bool save, const QString& proposedPath)
{
    const QString filter = QStringLiteral("方案 (*.tessvale)");
    if (!save)
        return QFileDialog::getOpenFileName(parent, QStringLiteral("打开方案"), proposedPath, filter);
    QFileDialog dialog(parent, QStringLiteral("保存方案"), proposedPath, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("tessvale"));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

/// The refused field as the 方案 reader names its fields: "公积金贷款.贷款利率".
QString FieldName(const CPlanRefusal& refusal)
{
    // Only term, rate and first payment date have names of their own. The loan and every booking
    // field fall back to the part's ".贷款额". The first payment date carries no part prefix.
    // Example: a fund refusal on AnnualRate reads "公积金贷款.贷款利率".
    QString part = refusal.part == PART_FUND ? QStringLiteral("公积金贷款") : QStringLiteral("商业贷款");
    switch (refusal.field) {
    case EPlanField::TermMonths:
        return part + QStringLiteral(".还款期");
    case EPlanField::AnnualRate:
        return part + QStringLiteral(".贷款利率");
    case EPlanField::FirstPayDate:
        return QStringLiteral("首次还款日期");
    case EPlanField::LoanAmount:
    case EPlanField::PrepayAmount:
    case EPlanField::PrepayMode:
    case EPlanField::ReduceMonths:
    case EPlanField::NewRate:
        break;
    }
    return part + QStringLiteral(".贷款额");
}

}  // namespace

// The controller is parented to the window, so Qt deletes it with the window. The model is held by
// reference and must outlive it.
CDocumentController::CDocumentController(QWidget* window, CPlanModel& model, FormReader readForm,
                                         RefusalShower showRefusal)
    : QObject(window), m_window(window), m_model(model), m_readForm(std::move(readForm)),
      m_showRefusal(std::move(showRefusal))
{
}

// The menu is filled once now and again each time it is about to show. FillRecentMenu dereferences
// m_recentMenu, so it runs only after this sets it.
void CDocumentController::SetRecentMenu(QMenu* menu)
{
    m_recentMenu = menu;
    connect(m_recentMenu, &QMenu::aboutToShow, this, &CDocumentController::FillRecentMenu);
    FillRecentMenu();
}

void CDocumentController::FillRecentMenu()
{
    m_recentMenu->clear();
    const QStringList files = m_document.RecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        // Example: the second file, "/a/b.tessvale", shows as "&2 b.tessvale", with the full path
        // as its tooltip. The lambda captures the path by value.
        QAction* action = m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        action->setToolTip(path);
        connect(action, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
    }
    m_recentMenu->setEnabled(!files.isEmpty());
}

// A plan with no path counts as modified only when the model holds bookings; an edited field alone
// does not mark it.
bool CDocumentController::IsModified() const
{
    if (m_document.Path().isEmpty())
        return m_model.HasBookings();
    return m_document.Modified();
}

void CDocumentController::UpdateCaption()
{
    QString caption = QStringLiteral("房屋贷款还款计算器");
    if (!m_document.Path().isEmpty())
        caption += QStringLiteral(" - ") + m_document.FileName();
    if (IsModified())
        caption += QLatin1Char('*');
    m_window->setWindowTitle(caption);
}

void CDocumentController::FieldEdited()
{
    m_document.SetFieldsChanged();
    UpdateCaption();
}

void CDocumentController::BookingsChanged()
{
    m_document.SetBookingsChanged();
    UpdateCaption();
}

// A true result lets the caller go on. Save's result passes straight through, so a cancelled or
// failed save stops the new, open or recent command.
bool CDocumentController::MaybeSave()
{
    if (!IsModified())
        return true;
    switch (CPlanDocument::AskToSave(m_window)) {
    case CPlanDocument::ESaveAnswer::Save:
        return Save();
    case CPlanDocument::ESaveAnswer::Discard:
        return true;
    case CPlanDocument::ESaveAnswer::Cancel:
        break;
    }
    return false;
}

bool CDocumentController::OpenFile(const QString& path)
{
    CScenario scenario;
    QString error;
    bool opened = CPlanDocument::Read(path, scenario, error);
    if (opened) {
        // The file's plan is calculated before anything changes: one that makes no plan is refused
        // whole, like a file that is not a 方案.
        CPlanModel candidate;
        // The file's plan is calculated on a throwaway model first, so m_model is left untouched
        // unless both the read and the calculation succeed.
        candidate.SetPlan(scenario);
        if (const auto refusal = candidate.Calculate(CRateTablesDlg::CurrentTables())) {
            error = FieldName(*refusal) + QStringLiteral("：") + QString::fromStdString(refusal->message);
            opened = false;
        }
    }
    if (!opened) {
        ShowMessageBox(m_window, QStringLiteral("无法打开方案 %1：%2").arg(QDir::toNativeSeparators(path), error),
                       MessageIcon::Exclamation);
        return false;
    }
    m_model.SetPlan(scenario);
    // Its result is not checked here: the candidate has already calculated the same plan.
    m_model.Calculate(CRateTablesDlg::CurrentTables());
    // The document stores the absolute path, while the recent list receives the path as given.
    m_document.SetSaved(QFileInfo(path).absoluteFilePath());
    m_document.AddRecentFile(path);
    UpdateCaption();
    return true;
}

bool CDocumentController::SaveFile(const QString& path)
{
    // Saving reads the form like a command: a field that cannot be read stops it. A plan that a
    // 方案 could not be opened with is refused as 计算 refuses it.
    if (!m_readForm())
        return false;
    // What could not be opened again is not saved: a value the reader refuses, or a plan that
    // does not calculate (opening calculates it).
    CPlanCalculation check;
    // The reader's check comes first; the plan is calculated into a throwaway result only if that
    // check passes. The first refusal is shown through m_showRefusal, and nothing is written.
    auto refusal = CheckSavable(m_model.Plan());
    if (!refusal)
        refusal = CalculatePlan(m_model.Plan(), CRateTablesDlg::CurrentTables(), check);
    if (refusal) {
        m_showRefusal(*refusal);
        return false;
    }
    QString error;
    // On a failed write the document's path and state are left unchanged, so the caption keeps any
    // "*".
    if (!CPlanDocument::Write(path, m_model.Plan(), error)) {
        ShowMessageBox(m_window, QStringLiteral("无法保存方案 %1：%2").arg(QDir::toNativeSeparators(path), error),
                       MessageIcon::Exclamation);
        return false;
    }
    m_document.SetSaved(QFileInfo(path).absoluteFilePath());
    m_document.AddRecentFile(path);
    UpdateCaption();
    return true;
}

QString CDocumentController::ChooseFile(bool save)
{
    // The proposal is the current file; otherwise it is the documents folder plus a default name
    // when saving, or the folder alone when opening. A chooser set through SetFileChooser replaces
    // the dialog.
    QString proposed = m_document.Path();
    if (proposed.isEmpty())
        proposed = DocumentsFolder() + (save ? QStringLiteral("/我的房贷.tessvale") : QString());
    return m_chooseFile ? m_chooseFile(m_window, save, proposed) : ChooseFileWithDialog(m_window, save, proposed);
}

bool CDocumentController::SaveAs()
{
    QString path = ChooseFile(true);
    if (path.isEmpty())
        return false;
    // Only a name with no extension gets ".tessvale": "plan" becomes "plan.tessvale", while
    // "plan.txt" is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".tessvale");
    return SaveFile(path);
}

bool CDocumentController::Save()
{
    // A plan that has never been saved goes through Save As.
    return m_document.Path().isEmpty() ? SaveAs() : SaveFile(m_document.Path());
}

void CDocumentController::OnFileNew()
{
    if (!MaybeSave())
        return;
    // The document is reset after the new plan is set, so the caption loses both the file name and
    // the "*".
    m_model.SetPlan(NewPlan(CTime::GetCurrentTime()));
    m_document.Reset();
    UpdateCaption();
}

void CDocumentController::OnFileOpen()
{
    if (!MaybeSave())
        return;
    const QString path = ChooseFile(false);
    if (!path.isEmpty())
        OpenFile(path);
}

void CDocumentController::OpenRecentFile(const QString& path)
{
    if (!MaybeSave())
        return;
    // A missing file is dropped from the list, which is rebuilt the next time the menu shows. A
    // file that exists but cannot be read is reported by OpenFile.
    if (!QFileInfo::exists(path)) {
        ShowMessageBox(m_window,
                       QStringLiteral("文件 %1 已不存在，已从最近打开的列表中移除。").arg(QDir::toNativeSeparators(path)),
                       MessageIcon::Exclamation);
        m_document.RemoveRecentFile(path);
        return;
    }
    OpenFile(path);
}

void CDocumentController::OnFileSave()
{
    // The result is dropped: any failure has already been shown, and the caption still shows the
    // plan as changed.
    Save();
}

void CDocumentController::OnFileSaveAs()
{
    SaveAs();
}
