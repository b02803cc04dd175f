# Helpers that keep every subsystem's build description to a few lines.
#
#   vocitor_add_module(NAME <target> DIR <dir> [EXTRA_DIRS <dirs...>] [LINKS <libs...>])
#     A static library of every .cpp/.h directly in <dir> and in the extra folders
#     (tests/ and ui/ are separate).
#
#   vocitor_add_tests(DIR <dir> LINKS <libs...>)
#     One QtTest executable and one CTest test per <dir>/tst_*.cpp.

set(VOCITOR_PCH_HEADERS
    <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QHash> <QtCore/QByteArray>
    <QtCore/QObject> <QtCore/QFile> <QtCore/QDir> <QtCore/QFileInfo> <memory> <vector> <string>
    <optional> <functional> <algorithm>)

set(VOCITOR_TEST_TIMEOUT 120 CACHE STRING "Seconds one test may run")

function(vocitor_add_module)
  cmake_parse_arguments(M "" "NAME;DIR" "LINKS;EXTRA_DIRS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${M_DIR}/*.cpp ${M_DIR}/*.h)
  foreach(extra ${M_EXTRA_DIRS})
    file(GLOB more CONFIGURE_DEPENDS ${extra}/*.cpp ${extra}/*.h)
    list(APPEND sources ${more})
  endforeach()
  if(NOT sources MATCHES "\\.cpp")
    # A subsystem whose sources have not arrived yet still links.
    add_library(${M_NAME} INTERFACE)
    target_include_directories(${M_NAME} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${M_NAME} INTERFACE ${M_LINKS})
    return()
  endif()
  add_library(${M_NAME} STATIC ${sources})
  target_include_directories(${M_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${M_NAME} PUBLIC ${M_LINKS})
  target_compile_options(${M_NAME} PRIVATE -Wall -Wextra)
  target_precompile_headers(${M_NAME} PRIVATE ${VOCITOR_PCH_HEADERS})
endfunction()

function(vocitor_add_tests)
  cmake_parse_arguments(T "" "DIR" "LINKS;ENV" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${T_DIR}/tst_*.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)
  foreach(src ${tests})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src} ${helpers})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${T_LINKS} Qt6::Test)
    target_compile_definitions(${name} PRIVATE
        VOCITOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        VOCITOR_BINARY_DIR="${PROJECT_BINARY_DIR}")
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${VOCITOR_TEST_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C;LANG=C;VOCITOR_DEFAULTS=${PROJECT_SOURCE_DIR}/data/defaults;${T_ENV}")
  endforeach()
endfunction()

#   vocitor_check_layers(<subsystem dirs...>)
#     Stops the configuration when a subsystem's windows (vocitor_<name>_ui) link another subsystem's
#     windows or the shell: they link their core, the workbench and common's ui. Registers the
#     "layering" test, which checks the same of the sources' includes.
function(vocitor_check_layers)
  foreach(dir ${ARGN})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      if(NOT target MATCHES "^vocitor_.+_ui$")
        continue()
      endif()
      get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
      foreach(link ${links})
        if(link STREQUAL "vocitor_app" OR (link MATCHES "^vocitor_.+_ui$" AND NOT link STREQUAL "vocitor_common_ui"))
          message(FATAL_ERROR "${target} links ${link}: a subsystem's windows link their core, the workbench "
                              "and common's ui, and reach other windows through the workbench")
        endif()
      endforeach()
    endforeach()
  endforeach()
  add_test(NAME layering COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}/src
           -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayering.cmake)
endfunction()
