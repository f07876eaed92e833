# The application object, built from the desktop program's own sources (all but main.cpp) with
# the same libraries and definitions, so that it is tested as the program starts it.
if(TARGET Tessvale)
  get_target_property(app_sources Tessvale SOURCES)
  get_target_property(app_source_dir Tessvale SOURCE_DIR)
  list(FILTER app_sources EXCLUDE REGEX "(^|/)main\\.cpp$|\\.rc$")
  list(TRANSFORM app_sources PREPEND ${app_source_dir}/ REGEX "^[^/]")
  tessvale_test(TessvaleAppTest TessvaleAppTest.cpp LIBS $<TARGET_PROPERTY:Tessvale,LINK_LIBRARIES>)
  target_sources(TessvaleAppTest PRIVATE ${app_sources})
  target_include_directories(TessvaleAppTest PRIVATE ${app_source_dir})
  target_compile_definitions(TessvaleAppTest PRIVATE
    $<TARGET_PROPERTY:Tessvale,COMPILE_DEFINITIONS>
    TESSVALE_DESKTOP_ENTRY="${CMAKE_SOURCE_DIR}/res/${TESSVALE_APP_ID}.desktop")
  set_target_properties(TessvaleAppTest PROPERTIES AUTOMOC ON)
endif()
