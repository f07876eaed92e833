# Benchmarks of the main form on Qt's offscreen platform: Calculate from the click to both lists
# refreshed, and the form from construction to its first paint.
if(TARGET dialog)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  add_executable(UiBench UiBench.cpp)
  target_link_libraries(UiBench PRIVATE dialog Qt6::Test benchmark::benchmark)
endif()
