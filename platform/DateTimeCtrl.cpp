// Date picker over QDateTimeEdit: local time, short date format, calendar aligned to the right edge.
#include "DateTimeCtrl.h"

#include <QCalendarWidget>

CDateTimeCtrl::CDateTimeCtrl(QWidget* parent) : QDateTimeEdit(parent)
{
    setTimeSpec(Qt::LocalTime);
    setDisplayFormat(QStringLiteral("yyyy/M/d"));
    setCalendarPopup(true);
    calendarWidget()->setLocale(QLocale(QLocale::Chinese, QLocale::China));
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
    const QSignalBlocker blocker(this);
    setDateTime(QDateTime(QDate(date.year, date.month, date.day), QTime(hour, minute, second), Qt::LocalTime));
}

bool CDateTimeCtrl::focusNextPrevChild(bool next)
{
    return QWidget::focusNextPrevChild(next);
}
