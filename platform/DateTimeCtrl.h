// CDateTimeCtrl: a date picker in local time that shows the short date and keeps the time of day.
#pragma once

#include <QDateTimeEdit>

#include "Time.h"

class CDateTimeCtrl : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit CDateTimeCtrl(QWidget* parent = nullptr);

    /// Shows the local date and time of day of the value. Sends no notification.
    void SetTime(const CTime& time);
    /// The picked local date and time of day.
    QDateTime GetLocalDateTime() const { return dateTime(); }

protected:
    /// Tab and Shift+Tab leave the picker for the next control instead of walking its fields.
    bool focusNextPrevChild(bool next) override;

signals:
    /// The user changed the date.
    void DateTimeChange();
};
