// CHelpDlg: the help window, a browser over the Chinese help text that comes with the program.
#pragma once

#include <QDialog>

class QTextBrowser;

class CHelpDlg : public QDialog {
    Q_OBJECT
public:
    /// The help text in the program's resources.
    static const char* const HELP_URL;

    explicit CHelpDlg(QWidget* owner);

    /// Opens the help window of the owner's window (or raises the one already open) scrolled to
    /// the section named anchor; an empty anchor shows the top of the text.
    static void ShowTopic(QWidget* parent, const QString& anchor);
    /// The section that explains the form's control with that id (the section headed by the
    /// control's label); empty for a control without a section of its own.
    static QString AnchorOfControl(int controlId);

    /// Scrolls the text to the section named anchor (empty: the top).
    void ShowAnchor(const QString& anchor);
    QTextBrowser* Browser() const { return m_browser; }

private:
    /// A size that reads well, within the screen, beside the owner where there is room, else
    /// against the screen's edge on the side with more room.
    void PlaceBeside(QWidget* owner);

    QTextBrowser* m_browser;
};
