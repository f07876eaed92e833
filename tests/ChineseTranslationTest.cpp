// Tests that the framework's own texts are Chinese once Qt's translation is loaded, and that the
// date pickers' calendars use the Chinese (China) locale.
#include "ChineseTranslation.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <memory>

#include "DateTimeCtrl.h"

namespace {

TEST(ChineseTranslation, MessageBoxButtonsAndEditMenuReadChinese)
{
    ASSERT_TRUE(InstallChineseTranslation(*QCoreApplication::instance()));
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Tessvale"), QStringLiteral("x"), QMessageBox::Ok);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));

    QLineEdit edit;
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_TRUE(menu->actions().first()->text().startsWith(QStringLiteral("撤消")))
        << menu->actions().first()->text().toStdString();
}

TEST(ChineseTranslation, CalendarOfAPickerIsChinese)
{
    // The calendar is built when it first drops down, so drop it down as a person would.
    CDateTimeCtrl picker;
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    picker.ShowCalendar();
    ASSERT_NE(picker.DroppedCalendar(), nullptr);
    const auto* calendar = picker.DroppedCalendar()->findChild<QCalendarWidget*>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->locale(), QLocale(QLocale::Chinese, QLocale::China));
    EXPECT_EQ(calendar->locale().dayName(1, QLocale::LongFormat), QStringLiteral("星期一"));
    picker.DroppedCalendar()->close();
}

}  // namespace
