# Helpers every folder uses to declare its tests, benchmarks and fuzzers.

# Where the tests find xvfb-run; window and rendering tests run under it.
find_program(MOX_XVFB_RUN xvfb-run)
# The sanitizers' options, shared with scripts/fuzz.sh.
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/sanitizer_options.sh MOX_SANITIZER_OPTIONS REGEX "^[A-Z_]+=")
list(TRANSFORM MOX_SANITIZER_OPTIONS REPLACE "\\$MOX_SOURCE_DIR" "${CMAKE_SOURCE_DIR}")
set(MOX_TEST_ENV
  MOX_NONINTERACTIVE=1
  ALSOFT_DRIVERS=null
  SDL_AUDIODRIVER=dummy
  # Mesa draws on the calling thread: no worker threads still running when the
  # leak checker stops the program at exit.
  LP_NUM_THREADS=0
  ${MOX_SANITIZER_OPTIONS})

# A test's timeout is a guard against a hang: ten times or more what the test
# takes on a quiet machine in the normal build (300 s unless it says). The
# sanitizer build, which checks every access, takes each three times over.
set(MOX_TIMEOUT_SCALE 1)
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=address")
  set(MOX_TIMEOUT_SCALE 3)
endif()

# ctest's slots: a test that computes takes MOX_BUSY_SLOTS of them, one that
# mostly waits on timers and sockets (WAITS) takes one. scripts/test.sh runs
# ctest with MOX_BUSY_SLOTS slots a processor, so the waiting tests run beside
# as many computing tests as there are processors instead of holding one.
set(MOX_BUSY_SLOTS 2)

# mox_add_test(NAME n SOURCES s... [LIBS l...] [XVFB] [WAITS] [TIMEOUT sec])
# One GoogleTest program registered as one CTest test. XVFB runs it on its own
# virtual screen (1024x768x24), for anything that opens a window.
function(mox_add_test)
  cmake_parse_arguments(T "XVFB;WAITS" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT BUILD_TESTING)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # Where a test finds the built game tree and the sources (for fixtures).
  target_compile_definitions(${T_NAME} PRIVATE
    MOX_GAME_DIR="${MOX_GAME_DIR}" MOX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  if(T_XVFB)
    if(NOT MOX_XVFB_RUN)
      message(FATAL_ERROR "xvfb-run is needed for ${T_NAME}: run scripts/setup.sh")
    endif()
    add_test(NAME ${T_NAME}
      COMMAND ${MOX_XVFB_RUN} -a -s "-screen 0 1024x768x24" $<TARGET_FILE:${T_NAME}>)
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  math(EXPR T_TIMEOUT "${T_TIMEOUT} * ${MOX_TIMEOUT_SCALE}")
  # Tests on a virtual screen draw with a renderer or run the game and are the
  # long ones: ctest starts them first, so that none is left to run alone at
  # the end while the other processors idle.
  set(cost 1)
  if(T_XVFB)
    set(cost 10)
  endif()
  set(slots ${MOX_BUSY_SLOTS})
  if(T_WAITS)
    set(slots 1)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "${MOX_TEST_ENV}"
    TIMEOUT ${T_TIMEOUT}
    COST ${cost}
    PROCESSORS ${slots}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endfunction()

# mox_run_once(NAME test COMMAND program args...): a test that runs a
# benchmark or soak program once, briefly, on a virtual screen, so that one
# that no longer starts or runs fails the test run; its figures are no
# verdict. Labelled "bench" (ctest -LE bench leaves them out).
function(mox_run_once)
  cmake_parse_arguments(R "" "NAME" "COMMAND" ${ARGN})
  if(NOT BUILD_TESTING)
    return()
  endif()
  set(screen)
  if(MOX_XVFB_RUN)
    set(screen ${MOX_XVFB_RUN} -a -s "-screen 0 1024x768x24")
  endif()
  add_test(NAME ${R_NAME} COMMAND ${screen} ${R_COMMAND})
  math(EXPR timeout "600 * ${MOX_TIMEOUT_SCALE}")
  set_tests_properties(${R_NAME} PROPERTIES
    ENVIRONMENT "${MOX_TEST_ENV}"
    TIMEOUT ${timeout}
    COST 10
    PROCESSORS ${MOX_BUSY_SLOTS}
    LABELS bench
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# mox_add_benchmark(NAME n SOURCES s... [LIBS l...] [BRIEF args...]): a Google
# Benchmark program in bench/. The test run starts it once as the test
# <n>_runs with the arguments BRIEF gives (by default a hundredth of a second
# a case; a filter for a program whose whole run takes minutes): every case
# selected must run without an error and the results must be written.
function(mox_add_benchmark)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS;BRIEF" ${ARGN})
  if(NOT MOX_BENCH)
    return()
  endif()
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark Threads::Threads)
  set_target_properties(${B_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  if(NOT B_BRIEF)
    set(B_BRIEF --benchmark_min_time=0.01)
  endif()
  mox_run_once(NAME ${B_NAME}_runs
    COMMAND ${CMAKE_SOURCE_DIR}/cmake/run_benchmark_once.sh $<TARGET_FILE:${B_NAME}> ${B_BRIEF})
endfunction()

# mox_add_fuzzer(NAME n SOURCES s... [LIBS l...] [SEED_SOURCES s...]): libFuzzer target,
# only in the fuzz preset. scripts/fuzz.sh runs every target for a bounded time
# starting from generated fixtures.
if(MOX_FUZZ AND NOT TARGET fuzzers)
  add_custom_target(fuzzers)
endif()
# SEED_SOURCES builds "<name>_seeds", a program that writes the starting
# corpus into the folder given as its only argument.
function(mox_add_fuzzer)
  cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS;SEED_SOURCES" ${ARGN})
  if(NOT F_NAME MATCHES "_fuzzer$")
    message(FATAL_ERROR "fuzz target ${F_NAME}: scripts/fuzz.sh runs the programs named <name>_fuzzer")
  endif()
  if(NOT MOX_FUZZ)
    return()
  endif()
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${F_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_dependencies(fuzzers ${F_NAME})
  if(F_SEED_SOURCES)
    add_executable(${F_NAME}_seeds ${F_SEED_SOURCES})
    target_link_libraries(${F_NAME}_seeds PRIVATE ${F_LIBS})
    set_target_properties(${F_NAME}_seeds PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz-seeds)
    add_dependencies(fuzzers ${F_NAME}_seeds)
  endif()
endfunction()
