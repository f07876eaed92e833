// CAboutDlg: the About box, with the icon, the version and a notice of rights.
#pragma once

#include <QDialog>

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* owner);

    /// Runs the box modally; the owner takes no input until it closes.
    int DoModal();
};
