# bf_add_library(name SOURCES ... DEPS ... [PRIVATE_DEPS ...])
# One static library per folder; public headers live next to the sources and are included as
# "platform/<module>/<file>.h" or "<gamefolder>/<file>.h" from src/.
function(bf_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
endfunction()

# bf_add_test(name SOURCES ... DEPS ... [TIMEOUT s] [LABELS ...] [XVFB])
# One test executable per module, registered with ctest; XVFB runs it under xvfb-run.
function(bf_add_test name)
  cmake_parse_arguments(A "XVFB" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/tests")
  target_compile_definitions(${name} PRIVATE BF_DEFAULT_ASSETS_DIR="${BF_ASSETS_DIR}")
  if(A_XVFB)
    add_test(NAME ${name} COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${A_TIMEOUT}
    # An English locale whatever the machine's, so the authored texts are on screen.
    ENVIRONMENT "BF_ASSETS_DIR=${CMAKE_SOURCE_DIR}/assets;ASAN_OPTIONS=detect_leaks=0;LANGUAGE=;LC_ALL=;LC_MESSAGES=;LANG=C.UTF-8")
  if(A_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${A_LABELS}")
  endif()
endfunction()
