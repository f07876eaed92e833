# Replays each fuzz target's checked-in corpus with a plain driver (no libFuzzer), so that every
# test run rechecks the inputs that once mattered.
set(FUZZ_DIR ${PROJECT_SOURCE_DIR}/fuzz)

function(tessvale_fuzz_replay target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target}_replay ${FUZZ_DIR}/ReplayMain.cpp ${ARG_SOURCES})
  target_include_directories(${target}_replay PRIVATE ${FUZZ_DIR})
  target_link_libraries(${target}_replay PRIVATE ${ARG_LIBS})
  add_test(NAME FuzzCorpus.${target} COMMAND ${target}_replay ${FUZZ_DIR}/corpus/${target})
endfunction()

tessvale_fuzz_replay(fuzz_engine SOURCES ${FUZZ_DIR}/EngineFuzz.cpp LIBS engine)
tessvale_fuzz_replay(fuzz_number_text SOURCES ${FUZZ_DIR}/NumberTextFuzz.cpp ${PROJECT_SOURCE_DIR}/platform/NumberText.cpp)
target_include_directories(fuzz_number_text_replay PRIVATE ${PROJECT_SOURCE_DIR}/platform)
tessvale_fuzz_replay(fuzz_scenario SOURCES ${FUZZ_DIR}/ScenarioFuzz.cpp LIBS engine)
if(TARGET cli)
  tessvale_fuzz_replay(fuzz_plan_args SOURCES ${FUZZ_DIR}/PlanArgsFuzz.cpp LIBS cli engine)
endif()
