// CDateTimeCtrl: a date picker in local time that shows the short date and keeps the time of day.
#pragma once

#include <QDateTimeEdit>

#include "Time.h"

class CDateTimeCtrl : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit CDateTimeCtrl(QWidget* parent = nullptr);

    /// Shows the local date and time of day of the value. Sends no notification; a value equal to
    /// the one the picker holds leaves it alone (its text, cursor and a date half typed).
    void SetTime(const CTime& time);
    /// The picked local date and time of day.
    QDateTime GetLocalDateTime() const { return dateTime(); }

    /// Drops the calendar down, as a click on the arrow does.
    void ShowCalendar();
    /// The dropped-down calendar window while it is shown, else null.
    QWidget* DroppedCalendar() const;

protected:
    /// Tab and Shift+Tab leave the picker for the next control instead of walking its fields; a
    /// "/" typed between the parts of a date walks them.
    bool focusNextPrevChild(bool next) override;
    /// F4 and Alt+Down drop the calendar down.
    void keyPressEvent(QKeyEvent* event) override;
    /// A click on the arrow drops the calendar down, aligned to the picker's right edge.
    void mousePressEvent(QMouseEvent* event) override;

signals:
    /// The user changed the date.
    void DateTimeChange();

private:
    /// Moves the shown calendar so that its right edge meets the picker's, within the screen.
    void AlignCalendar();

    /// True while a typed key is handled: moving on then steps to the next part of the date.
    bool m_steppingParts = false;
    /// True when the last key typed a digit that filled a part and moved the cursor to the next.
    bool m_partFilled = false;
    /// True once the drop-down calendar exists (it is built on the first press).
    bool m_calendarBuilt = false;
};
