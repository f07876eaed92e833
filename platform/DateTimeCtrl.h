// CDateTimeCtrl: a date picker in local time that shows the short date, keeps the time of day and
// takes a whole date typed over it.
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

    /// True while a whole date is being typed over the picker's date (see CommitTypedDate).
    bool TypingDate() const { return m_typing; }
    /// Ends the typing of a whole date: a text that names a date within the picker's range
    /// ("2023/9/25", "2023-09-25", "2023.9.25", "20230925") sets that date, keeping the time of
    /// day (a notification when it differs); any other text shows the date as it was. The whole
    /// date is selected after. Does nothing when no date is being typed.
    void CommitTypedDate();
    /// Drops a whole date being typed and shows the date as it was, selected.
    void CancelTypedDate();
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
    /// F4 and Alt+Down drop the calendar down. A digit typed over the whole date selected, or
    /// first after the focus came by the keyboard, starts the typing of a whole date: the text
    /// typed replaces the date shown until Enter, Tab, leaving the picker, another key or a date
    /// typed completely ("2023/9/25", "20230925") ends it; Backspace takes a character back and
    /// Esc drops it.
    void keyPressEvent(QKeyEvent* event) override;
    /// A click on the arrow drops the calendar down, aligned to the picker's right edge.
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

signals:
    /// The user changed the date.
    void DateTimeChange();

private:
    /// Moves the shown calendar so that its right edge meets the picker's, within the screen.
    void AlignCalendar();
    /// True when the key goes to the typing of a whole date (and was handled there).
    bool TypeDateKey(QKeyEvent* event, bool focusJustArrived);
    /// Shows a text in the picker's edit unseen by the date parts, selected or with the cursor at
    /// its end.
    void ShowText(const QString& text, bool selected);

    /// True while a typed key is handled: moving on then steps to the next part of the date.
    bool m_steppingParts = false;
    /// True when the last key typed a digit that filled a part and moved the cursor to the next.
    bool m_partFilled = false;
    /// True once the drop-down calendar exists (it is built on the first press).
    bool m_calendarBuilt = false;
    /// True from a focus that came by the keyboard until the next key or click.
    bool m_focusJustArrived = false;
    /// True once the picker has had the focus.
    bool m_hadFocus = false;
    /// True while a whole date is being typed; m_typed holds it, m_shownBefore the date's text.
    bool m_typing = false;
    QString m_typed;
    QString m_shownBefore;
};
