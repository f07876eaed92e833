// CPlanDocument: the 方案 file behind the form: its path, whether the bookings changed since it
// was saved, the list of recently opened files, and reading and writing it on disk.
#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>

#include "Scenario.h"

class QWidget;

class CPlanDocument {
public:
    /// The answers of the question whether to save a changed plan.
    enum class ESaveAnswer { Save, Discard, Cancel };
    /// Asks "是否保存对方案的修改？" with 保存 / 不保存 / 取消.
    static ESaveAnswer AskToSave(QWidget* owner);

    /// Most files the 最近打开 menu lists.
    static constexpr int kMaxRecentFiles = 8;

    /// The file the plan was last opened from or saved to; empty for a new plan.
    QString Path() const { return m_path; }
    /// "NAME.tessvale" of the path, or empty for a new plan.
    QString FileName() const;

    /// True while bookings were made or changed since the plan was opened, saved or begun.
    bool BookingsChanged() const { return m_bookingsChanged; }
    void SetBookingsChanged() { m_bookingsChanged = true; }
    /// True while a field or a booking differs from the file (the caption's "*").
    bool Modified() const { return m_bookingsChanged || m_fieldsChanged; }
    void SetFieldsChanged() { m_fieldsChanged = true; }

    /// A new plan: no file, nothing changed.
    void Reset();
    /// The plan now is the file at `path`, unchanged.
    void SetSaved(const QString& path);

    /// Reads and checks the 方案 at `path`; on failure `error` names the first fault and `out`
    /// is untouched.
    static bool Read(const QString& path, CScenario& out, QString& error);
    /// Writes the 方案 to `path` through a temporary file renamed into place: a failure leaves
    /// the old file whole and says why in `error`.
    static bool Write(const QString& path, const CScenario& scenario, QString& error);

    CPlanDocument();

    /// The recently opened files, newest first, as kept in the settings.
    QStringList RecentFiles() const;
    /// Puts `path` first in the recent files (at most kMaxRecentFiles are kept).
    void AddRecentFile(const QString& path);
    void RemoveRecentFile(const QString& path);

    /// The window's place and size when it was last closed (empty before the first close).
    QByteArray WindowGeometry() const;
    void SetWindowGeometry(const QByteArray& geometry);

private:
    void StoreRecentFiles(const QStringList& files);

    // Kept open while the window lives: a change reaches the disk from the event loop, not at
    // once, so that opening or saving a plan does not wait for the settings file.
    QSettings m_settings;
    QString m_path;
    bool m_bookingsChanged = false;
    bool m_fieldsChanged = false;
};
