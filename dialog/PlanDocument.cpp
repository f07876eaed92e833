// Reading and writing 方案 files, and the recent-files list kept in the settings.
#include "PlanDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

#include "AtomicFile.h"
#include "MessageBox.h"

namespace {

// The settings keys: the recent files are stored as a string list, the window geometry as bytes.
const QString kRecentKey = QStringLiteral("recentFiles");
const QString kGeometryKey = QStringLiteral("windowGeometry");

}  // namespace

// Native format in the user scope, with the organization and application names both "tessvale", so
// every CPlanDocument reads and writes the same store.
CPlanDocument::CPlanDocument()
    : m_settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("tessvale"), QStringLiteral("tessvale"))
{
}

void CPlanDocument::StoreRecentFiles(const QStringList& files)
{
    m_settings.setValue(kRecentKey, files);
}

// setEscapeButton makes Escape and closing the box count as 取消. Any outcome other than 保存 or 不保存
// falls through to Cancel.
CPlanDocument::ESaveAnswer CPlanDocument::AskToSave(QWidget* owner)
{
    QMessageBox box(QMessageBox::Question, AppName(), QStringLiteral("是否保存对方案的修改？"), QMessageBox::NoButton, owner);
    QPushButton* save = box.addButton(QStringLiteral("保存"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("不保存"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    save->setObjectName(QStringLiteral("save"));
    discard->setObjectName(QStringLiteral("discard"));
    cancel->setObjectName(QStringLiteral("cancel"));
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return ESaveAnswer::Save;
    if (box.clickedButton() == discard)
        return ESaveAnswer::Discard;
    return ESaveAnswer::Cancel;
}

QString CPlanDocument::FileName() const
{
    // Only the last component of the path is used. For example, a path ending in
    // "/plans/a.tessvale" gives "a.tessvale".
    return m_path.isEmpty() ? QString() : QFileInfo(m_path).fileName();
}

void CPlanDocument::Reset()
{
    // Reset and SetSaved both clear the two flags, so Modified() turns false after either.
    m_path.clear();
    m_bookingsChanged = false;
    m_fieldsChanged = false;
}

void CPlanDocument::SetSaved(const QString& path)
{
    m_path = path;
    m_bookingsChanged = false;
    m_fieldsChanged = false;
}

bool CPlanDocument::Read(const QString& path, CScenario& out, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    // One byte more than the limit is enough to tell that a file is too large.
    const QByteArray bytes = file.read(static_cast<qint64>(SCENARIO_MAX_BYTES) + 1);
    // A read error, unlike a short read, fails here with the device's reason.
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    std::string fault;
    // ReadScenario gets at most SCENARIO_MAX_BYTES + 1 bytes, and out is handed straight to it.
    // Its fault text becomes error.
    if (!ReadScenario(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), out, fault)) {
        error = QString::fromStdString(fault);
        return false;
    }
    return true;
}

bool CPlanDocument::Write(const QString& path, const CScenario& scenario, QString& error)
{
    // The lists' one atomic writer: a temporary file renamed into place, the system's reason kept.
    return WriteAtomicFile(path, WriteScenario(scenario), &error);
}

QStringList CPlanDocument::RecentFiles() const
{
    QStringList files = m_settings.value(kRecentKey).toStringList();
    // Trimming here as well covers a stored list longer than kMaxRecentFiles. AddRecentFile builds
    // on this result, so it starts from at most 8 entries.
    while (files.size() > kMaxRecentFiles)
        files.removeLast();
    return files;
}

void CPlanDocument::AddRecentFile(const QString& path)
{
    // Entries are stored as absolute paths, so the same file reached by a relative path matches
    // its earlier entry. For example, adding b to [a, b, c] removes b and prepends it, giving [b,
    // a, c]. A new path added to 8 entries makes 9, and the oldest is dropped.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList files = RecentFiles();
    files.removeAll(absolute);
    files.prepend(absolute);
    while (files.size() > kMaxRecentFiles)
        files.removeLast();
    StoreRecentFiles(files);
}

void CPlanDocument::RemoveRecentFile(const QString& path)
{
    QStringList files = RecentFiles();
    // The path is compared as given, without making it absolute. It matches only when the caller
    // passes the stored form, such as a string taken from RecentFiles().
    files.removeAll(path);
    StoreRecentFiles(files);
}

QByteArray CPlanDocument::WindowGeometry() const
{
    // Returns an empty QByteArray when nothing is stored under the key.
    return m_settings.value(kGeometryKey).toByteArray();
}

void CPlanDocument::SetWindowGeometry(const QByteArray& geometry)
{
    m_settings.setValue(kGeometryKey, geometry);
}
