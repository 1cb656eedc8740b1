# Shared settings for the project's own targets: warnings are errors here only.
add_library(project_warnings INTERFACE)
target_compile_options(project_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Werror)

# apuracao_library(NAME SOURCES... [LIBS ...]): a static layer library, includable from the repo root.
function(apuracao_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE project_warnings)
endfunction()

# apuracao_tests(NAME [DATABASE] SOURCES... [LIBS ...]): a GoogleTest program registered with
# CTest. DATABASE: its tests work on ERP test databases, so they run a second time on PostgreSQL
# (test names ending in "@postgresql", label "postgresql"; the server comes from
# APURACAO_TEST_POSTGRESQL, which scripts/test.sh sets for a throwaway one).
function(apuracao_tests name)
  cmake_parse_arguments(ARG "DATABASE" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main project_warnings)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "APURACAO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  if(ARG_DATABASE)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_SUFFIX "@postgresql"
      PROPERTIES ENVIRONMENT "APURACAO_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
                 ENVIRONMENT_MODIFICATION "APURACAO_TEST_ENGINE=set:postgresql"
                 LABELS postgresql)
  endif()
endfunction()
