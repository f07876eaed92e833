// Date picker over QDateTimeEdit: local time, short date format, calendar aligned to the right edge
// and dropped down by F4 or Alt+Down, dates typed part by part with or without "/".
#include "DateTimeCtrl.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

CDateTimeCtrl::CDateTimeCtrl(QWidget* parent) : QDateTimeEdit(parent)
{
    setTimeSpec(Qt::LocalTime);
    setDisplayFormat(QStringLiteral("yyyy/M/d"));
    // The calendar is built on the first press, not here: three calendars with their navigation
    // icons would cost more than the rest of the form's start-up.
    setCalendarPopup(true);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setDateTimeRange(QDateTime(QDate(1601, 1, 1), QTime(0, 0), Qt::LocalTime),
                     QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::LocalTime));
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QDateTimeEdit::dateTimeChanged, this, &CDateTimeCtrl::DateTimeChange);
}

void CDateTimeCtrl::SetTime(const CTime& time)
{
    CLocalDate date;
    int hour = 0, minute = 0, second = 0;
    time.GetLocalDateTime(date, hour, minute, second);
    const QDateTime value(QDate(date.year, date.month, date.day), QTime(hour, minute, second), Qt::LocalTime);
    // Writing the value the picker holds would redraw its text and move the cursor under the
    // user's fingers while a date is being typed (a zero-padded "06" shown as "6").
    if (value == dateTime())
        return;
    const QSignalBlocker blocker(this);
    setDateTime(value);
}

QWidget* CDateTimeCtrl::DroppedCalendar() const
{
    // The calendar's window is created on the first drop-down; asking calendarWidget() would create it.
    auto* calendar = findChild<QCalendarWidget*>();
    QWidget* popup = calendar ? calendar->window() : nullptr;
    return popup && popup != window() && popup->isVisible() ? popup : nullptr;
}

void CDateTimeCtrl::ShowCalendar()
{
    if (DroppedCalendar() || isReadOnly() || !isEnabled())
        return;
    // Qt drops the calendar down from a press on the arrow of the combo-box look it draws.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QPoint arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this).center();
    QMouseEvent press(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    mousePressEvent(&press);
}

void CDateTimeCtrl::keyPressEvent(QKeyEvent* event)
{
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_F4 && modifiers == Qt::NoModifier) ||
        (event->key() == Qt::Key_Down && modifiers == Qt::AltModifier)) {
        ShowCalendar();
        event->accept();
        return;
    }
    // A part filled by its digits moves the cursor on by itself; the "/" that a person types after
    // it is the separator they see, not a second move (which would put the next digits a part too
    // far: "2022/06/20" typed into the day).
    const bool separatorAfterFullPart = m_partFilled && event->text() == QLatin1String("/");
    m_partFilled = false;
    if (separatorAfterFullPart) {
        event->accept();
        return;
    }
    // Tab never gets here (the widget's event handling moves the focus first); a "/" typed within
    // a part of the date, or Ctrl+Right, moves on to the next part.
    const Section before = currentSection();
    m_steppingParts = true;
    QDateTimeEdit::keyPressEvent(event);
    m_steppingParts = false;
    m_partFilled = !event->text().isEmpty() && event->text().at(0).isDigit() && currentSection() != before;
}

void CDateTimeCtrl::mousePressEvent(QMouseEvent* event)
{
    m_partFilled = false;
    // The press may drop the calendar down: it must exist by then, with Chinese month and day names.
    if (!m_calendarBuilt) {
        calendarWidget()->setLocale(QLocale(QLocale::Chinese, QLocale::China));
        m_calendarBuilt = true;
    }
    QDateTimeEdit::mousePressEvent(event);
    AlignCalendar();
}

void CDateTimeCtrl::AlignCalendar()
{
    QWidget* popup = DroppedCalendar();
    if (!popup)
        return;
    const int right = mapToGlobal(QPoint(width(), 0)).x();
    int left = right - popup->width();
    if (const QScreen* screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        left = std::min(left, available.x() + available.width() - popup->width());
        left = std::max(left, available.x());
    }
    popup->move(left, popup->y());
}

bool CDateTimeCtrl::focusNextPrevChild(bool next)
{
    if (m_steppingParts)
        return QDateTimeEdit::focusNextPrevChild(next);
    return QWidget::focusNextPrevChild(next);
}
