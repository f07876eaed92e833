// Paints an etched frame whose top line runs through the middle of the title.
#include "GroupBox.h"

#include <QPainter>
#include <QStyleOptionFrame>

CGroupBox::CGroupBox(const QString& title, QWidget* parent) : QWidget(parent), m_title(title)
{
    setAccessibleName(title);
    // A group box only frames its controls: clicks go through it to them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void CGroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const int lineY = metrics.height() / 2;
    const QRect frame = rect().adjusted(0, lineY, -1, -1);
    const QColor dark = palette().color(QPalette::Mid);
    const QColor light = palette().color(QPalette::Light);
    painter.setPen(dark);
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.setPen(light);
    painter.drawRect(frame.adjusted(1, 1, 0, 0));

    const int textLeft = metrics.averageCharWidth();
    const QRect textBox(textLeft, 0, metrics.horizontalAdvance(m_title) + 4, metrics.height());
    painter.fillRect(textBox, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textBox, Qt::AlignCenter, m_title);
}
