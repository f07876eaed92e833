// CGroupBox: a frame around a group of controls with its title on the top line of the frame.
#pragma once

#include <QWidget>

class CGroupBox : public QWidget {
    Q_OBJECT
public:
    CGroupBox(const QString& title, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
};
