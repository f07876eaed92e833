// CDocumentController: the 文件 menu's commands on the plan model: new, open, save, save as, the
// recent files, the caption and the question whether to save a changed plan.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "PlanDocument.h"
#include "PlanModel.h"

class QMenu;
class QWidget;

class CDocumentController : public QObject {
    Q_OBJECT
public:
    /// Asks for the file to open (save == false) or to save to; an empty answer cancels.
    using FileChooser = std::function<QString(QWidget* parent, bool save, const QString& proposedPath)>;
    /// Reads the form into the model like a command; false (with the fault shown) when it cannot.
    using FormReader = std::function<bool()>;
    /// Shows a refusal of the plan on its part and field.
    using RefusalShower = std::function<void(const CPlanRefusal&)>;

    CDocumentController(QWidget* window, CPlanModel& model, FormReader readForm, RefusalShower showRefusal);

    const CPlanDocument& Document() const { return m_document; }
    /// The window's place and size as the settings keep them between runs.
    QByteArray WindowGeometry() const { return m_document.WindowGeometry(); }
    void SetWindowGeometry(const QByteArray& geometry) { m_document.SetWindowGeometry(geometry); }
    void SetFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    /// The menu 最近打开, filled each time it opens.
    void SetRecentMenu(QMenu* menu);

    /// True while the caption shows "*": a plan opened or saved whose fields or bookings changed
    /// since, or a plan never saved that holds a booking or a pricing rule.
    bool IsModified() const;
    /// True when the plan may be replaced or closed: nothing to save, or saved, or not wanted.
    bool MaybeSave();
    /// Opens the 方案 at `path`: checked whole, calculated on a copy, then it replaces the plan.
    /// A file that cannot be read, is not a 方案 or makes no plan is refused with a message naming
    /// it and its first fault, and nothing changes. Asks nothing about unsaved changes.
    bool OpenFile(const QString& path);
    /// Reads the form and writes the plan to `path`.
    bool SaveFile(const QString& path);
    /// A field of the form was edited.
    void FieldEdited();
    /// The bookings or the pricing of the plan changed.
    void BookingsChanged();
    void UpdateCaption();

public slots:
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();

private:
    void FillRecentMenu();
    void OpenRecentFile(const QString& path);
    bool Save();
    bool SaveAs();
    QString ChooseFile(bool save);

    QWidget* m_window;
    CPlanModel& m_model;
    FormReader m_readForm;
    RefusalShower m_showRefusal;
    CPlanDocument m_document;
    FileChooser m_chooseFile;
    QMenu* m_recentMenu = nullptr;
};
