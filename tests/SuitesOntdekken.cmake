# Run after a test program is built: lists its suites and writes one ctest
# test per suite ("Suite (program)", run as --gtest_filter=Suite.*) to
# UIT. Suites whose every case is disabled are left out, as GoogleTest
# leaves those cases out of a run.
#   cmake -D PROGRAMMA=... -D UIT=... -D MAP=... -D TIMEOUT=... -P SuitesOntdekken.cmake

execute_process(COMMAND "${PROGRAMMA}" --gtest_list_tests
                WORKING_DIRECTORY "${MAP}"
                TIMEOUT ${TIMEOUT}
                RESULT_VARIABLE uitkomst
                OUTPUT_VARIABLE lijst
                ERROR_VARIABLE fouten)
if(NOT uitkomst EQUAL 0)
  file(REMOVE "${UIT}")
  message(FATAL_ERROR "${PROGRAMMA} --gtest_list_tests gaf ${uitkomst}:\n${lijst}\n${fouten}")
endif()

get_filename_component(naam "${PROGRAMMA}" NAME)
set(script "")
set(suite "")
set(actief FALSE)
macro(schrijf_suite)
  if(suite AND actief)
    string(APPEND script "add_test([==[${suite} (${naam})]==] [==[${PROGRAMMA}]==] [==[--gtest_filter=${suite}.*]==])\n"
           "set_tests_properties([==[${suite} (${naam})]==] PROPERTIES WORKING_DIRECTORY [==[${MAP}]==])\n")
  endif()
endmacro()

string(REPLACE ";" "\\;" lijst "${lijst}")
string(REPLACE "\n" ";" regels "${lijst}")
foreach(regel IN LISTS regels)
  # "  # GetParam() = ..." and "  # TypeParam = ..." describe, they do not name
  string(REGEX REPLACE " *#.*" "" regel "${regel}")
  if(regel MATCHES "^([^ ][^.]*)\\.$")
    schrijf_suite()
    set(suite "${CMAKE_MATCH_1}")
    set(actief FALSE)
  elseif(regel MATCHES "^  ([^ ]+)$" AND suite)
    if(NOT CMAKE_MATCH_1 MATCHES "^DISABLED_" AND NOT suite MATCHES "(^|/)DISABLED_")
      set(actief TRUE)
    endif()
  endif()
endforeach()
schrijf_suite()
file(WRITE "${UIT}" "${script}")
