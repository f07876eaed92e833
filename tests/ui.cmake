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
                      AboutDlgTest SessionTest)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${test}.cpp)
    tessvale_ui_test(${test} ${test}.cpp)
  endif()
endforeach()
