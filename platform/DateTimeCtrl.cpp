// Date picker over QDateTimeEdit: local time, short date format, calendar aligned to the right edge
// and dropped down by F4 or Alt+Down, dates typed part by part with or without "/", or whole.
#include "DateTimeCtrl.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

namespace {

/// The longest whole date typed: "2023-09-25".
constexpr int kTypedDateLength = 10;

/// The date a whole typed text names: "2023/9/25", "2023-09-25", "2023.9.25" (one separator
/// throughout) or "20230925"; an invalid date for any other text.
QDate TypedDate(const QString& text)
{
    // Both give the year, the month and the day as groups 1, 3 and 4: group 2 is the separator,
    // empty where there is none.
    static const QRegularExpression separated(QStringLiteral("^([0-9]{4})([/.-])([0-9]{1,2})\\2([0-9]{1,2})$"));
    static const QRegularExpression digits(QStringLiteral("^([0-9]{4})()([0-9]{2})([0-9]{2})$"));
    QRegularExpressionMatch match = separated.match(text);
    if (!match.hasMatch())
        match = digits.match(text);
    if (!match.hasMatch())
        return QDate();
    return QDate(match.captured(1).toInt(), match.captured(3).toInt(), match.captured(4).toInt());
}

/// True once nothing more can be typed to the text: eight digits, a day of two digits after a year
/// and a month, or the length of the longest date.
bool TypedCompletely(const QString& text)
{
    static const QRegularExpression complete(
        QStringLiteral("^[0-9]{8}$|^[0-9]{4}([/.-])[0-9]{1,2}\\1[0-9]{2}$"));
    return text.size() >= kTypedDateLength || complete.match(text).hasMatch();
}

}  // namespace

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
    CancelTypedDate();
    const QSignalBlocker blocker(this);
    setDateTime(value);
}

void CDateTimeCtrl::ShowText(const QString& text, bool selected)
{
    // The date parts follow the edit's text as it changes, and check and mend it as it is set; a
    // date being typed is not theirs, and the date's own text needs no mending.
    QLineEdit* edit = lineEdit();
    const QSignalBlocker quiet(edit);
    const QValidator* validator = edit->validator();
    edit->setValidator(nullptr);
    edit->setText(text);
    edit->setValidator(validator);
    if (selected)
        edit->selectAll();
    else
        edit->setCursorPosition(static_cast<int>(text.size()));
}

void CDateTimeCtrl::CommitTypedDate()
{
    if (!m_typing)
        return;
    const QDate date = TypedDate(m_typed);
    CancelTypedDate();
    if (date.isValid() && date >= minimumDate() && date <= maximumDate()) {
        setDateTime(QDateTime(date, time(), Qt::LocalTime));
        selectAll();
    }
}

void CDateTimeCtrl::CancelTypedDate()
{
    if (!m_typing)
        return;
    m_typing = false;
    m_typed.clear();
    ShowText(m_shownBefore, true);
}

bool CDateTimeCtrl::TypeDateKey(QKeyEvent* event, bool focusJustArrived)
{
    const auto modifiers = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const QString text = event->text();
    const bool character = modifiers == Qt::NoModifier && text.size() == 1 && text.at(0).isPrint();
    if (!m_typing) {
        // Only a digit over the whole date, or first after the focus arrived, starts a whole date.
        QLineEdit* edit = lineEdit();
        const bool wholeSelected = !edit->text().isEmpty() && edit->selectedText() == edit->text();
        if (!character || !text.at(0).isDigit() || !(wholeSelected || focusJustArrived) || isReadOnly())
            return false;
        m_typing = true;
        m_typed.clear();
        m_shownBefore = edit->text();
    }
    if (character) {
        if (m_typed.size() < kTypedDateLength)
            m_typed += text;
        ShowText(m_typed, false);
        if (TypedCompletely(m_typed))
            CommitTypedDate();
        return true;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        if (modifiers != Qt::NoModifier)
            break;
        m_typed.chop(1);
        ShowText(m_typed, false);
        return true;
    case Qt::Key_Escape:
        if (modifiers != Qt::NoModifier)
            break;
        CancelTypedDate();
        return true;
    default:
        break;
    }
    // Any other key (Enter among them) ends the typing, then does what it does.
    CommitTypedDate();
    return false;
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
    const bool focusJustArrived = m_focusJustArrived;
    m_focusJustArrived = false;
    const bool typing = m_typing;
    if (TypeDateKey(event, focusJustArrived)) {
        m_partFilled = false;
        event->accept();
        return;
    }
    if (typing && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // The typed date is set: Enter goes on to the window, as it does from a date shown.
        event->ignore();
        return;
    }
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
    CommitTypedDate();
    m_focusJustArrived = false;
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

void CDateTimeCtrl::wheelEvent(QWheelEvent* event)
{
    CommitTypedDate();
    QDateTimeEdit::wheelEvent(event);
}

void CDateTimeCtrl::focusInEvent(QFocusEvent* event)
{
    QDateTimeEdit::focusInEvent(event);
    // Tab, a label's shortcut, the program or the window's first focus: the first digit typed
    // starts a whole date. A click puts the cursor into a part of the date, which the digits then
    // replace; a window active again gives back the picker as it was left.
    const Qt::FocusReason reason = event->reason();
    m_focusJustArrived = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                         reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason ||
                         (reason == Qt::ActiveWindowFocusReason && !m_hadFocus);
    m_hadFocus = true;
}

void CDateTimeCtrl::focusOutEvent(QFocusEvent* event)
{
    // Leaving the picker ends a date being typed, before the edit is shown the date again.
    CommitTypedDate();
    m_focusJustArrived = false;
    QDateTimeEdit::focusOutEvent(event);
}

bool CDateTimeCtrl::focusNextPrevChild(bool next)
{
    if (m_steppingParts)
        return QDateTimeEdit::focusNextPrevChild(next);
    return QWidget::focusNextPrevChild(next);
}
