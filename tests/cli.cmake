# The command-line planner: its functions in-process, and the real tessvale-plan executable.
find_package(nlohmann_json 3 REQUIRED)
tessvale_test(TessvalePlanTest TessvalePlanTest.cpp LIBS cli engine nlohmann_json::nlohmann_json)
target_compile_definitions(TessvalePlanTest PRIVATE
  TESSVALE_PLAN_PATH="$<TARGET_FILE:tessvale-plan>"
  TESSVALE_VERSION="${PROJECT_VERSION}")
# The benchmark's flat JSON reference writer, which must write the same bytes as the planner.
target_include_directories(TessvalePlanTest PRIVATE ${PROJECT_SOURCE_DIR}/bench)
add_dependencies(TessvalePlanTest tessvale-plan)
# Properties of every plan over generated plans, read back through the planner's three formats.
tessvale_test(PlanPropertyTest PlanPropertyTest.cpp LIBS cli engine nlohmann_json::nlohmann_json)
