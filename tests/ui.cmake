# Tests that drive the real widgets on Qt's offscreen platform, each with its own QApplication.
find_package(Qt6 REQUIRED COMPONENTS Test)

function(tessvale_ui_test name source)
  add_executable(${name} ${source} UiTestMain.cpp UiTestSupport.h)
  target_link_libraries(${name} PRIVATE dialog Qt6::Test GTest::gtest)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

foreach(test IN ITEMS DataExchangeTest ResultPagesTest TessvaleDlgTest PrepaymentEntryTest RateChangeEntryTest
                      AboutDlgTest SessionTest MonkeyTest MessageBoxTest DateTimeCtrlTest ComboBoxTest
                      ListCtrlTest SummaryInfoTest ChineseTranslationTest PlanFileTest CombinedLoanTest
                      PricingDlgTest HelpDlgTest FormDialogTest InterestDlgTest)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${test}.cpp)
    tessvale_ui_test(${test} ${test}.cpp)
  endif()
endforeach()

# The 组合还款 page is checked against the planner's combined rows.
if(TARGET CombinedLoanTest)
  target_link_libraries(CombinedLoanTest PRIVATE cli)
endif()
# The help's worked examples are checked against the planner's figures.
if(TARGET HelpDlgTest)
  target_link_libraries(HelpDlgTest PRIVATE cli)
endif()
# The lists' export is checked against the planner's CSV.
if(TARGET ListCtrlTest)
  target_link_libraries(ListCtrlTest PRIVATE cli)
endif()

# What a screen reader learns from the running program over AT-SPI, under its own Xvfb and D-Bus
# session (skipped when those tools or python3-pyatspi are missing).
if(TARGET Tessvale)
  add_test(NAME a11y_check COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/a11y_check.py $<TARGET_FILE:Tessvale>)
  set_tests_properties(a11y_check PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 150)
endif()
