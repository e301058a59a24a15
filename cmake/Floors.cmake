# One library per floor, and the rule that holds the floors apart: a library includes only what it links, and links only
# what src/CMakeLists.txt has declared before it.

include(GoogleTest)

set(TARVIK_STD_HEADERS <algorithm> <array> <chrono> <cmath> <functional> <map> <memory> <optional> <span> <string>
                       <vector>)
set(TARVIK_CORE_HEADERS ${TARVIK_STD_HEADERS} <QDateTime> <QHash> <QList> <QLocale> <QMetaEnum> <QObject> <QPointer>
                        <QString> <QStringList> <QCoroTask> <fmt/core.h>)
set(TARVIK_WIDGETS_HEADERS ${TARVIK_CORE_HEADERS} <QApplication> <QBoxLayout> <QImage> <QMouseEvent> <QPainter>
                           <QPainterPath> <QWidget>)

# A precompiled header set, built once and reused by every target of its kind.
function(tarvik_header_set name)
    cmake_parse_arguments(ARG "" "" "HEADERS;LINKS" ${ARGN})
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/empty.cpp CONTENT "// For targets that have no source of their own.\n")
    add_library(${name} OBJECT EXCLUDE_FROM_ALL ${PROJECT_BINARY_DIR}/empty.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_LINKS})
    target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

# Qt announces each linked module by a macro, and a precompiled header is only valid under the macros it was built with.
add_compile_definitions(QT_CORE_LIB QT_GUI_LIB QT_WIDGETS_LIB)
set(TARVIK_QT Qt6::Core QCoro6::Core fmt::fmt)
tarvik_header_set(headers_core HEADERS ${TARVIK_CORE_HEADERS} LINKS ${TARVIK_QT})
tarvik_header_set(headers_widgets HEADERS ${TARVIK_WIDGETS_HEADERS} LINKS ${TARVIK_QT} Qt6::Widgets)
tarvik_header_set(headers_tests HEADERS ${TARVIK_WIDGETS_HEADERS} <gmock/gmock.h> <gtest/gtest.h>
                  LINKS ${TARVIK_QT} Qt6::Widgets GTest::gmock)

# The sources under the current folder, less the sub-folders that are built on their own.
function(tarvik_sources out)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp *.h)
    foreach(folder ${ARGN})
        list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/")
    endforeach()
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# tarvik_floor(<name> [QT core|widgets] [ON <floors>] [USES <libraries of its headers>] [HIDES <libraries of its sources>]
#              [WITHOUT <sub-folders>])
function(tarvik_floor name)
    cmake_parse_arguments(ARG "" "QT" "ON;USES;HIDES;WITHOUT" ${ARGN})
    tarvik_sources(sources ${ARG_WITHOUT})
    add_library(${name} STATIC ${sources} ${PROJECT_BINARY_DIR}/empty.cpp)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_ON} ${ARG_USES} PRIVATE ${ARG_HIDES})
    if(ARG_QT)
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
        # While its time stamp stands, moc does not notice a header that the glob has newly found.
        file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
        target_link_libraries(${name} PUBLIC ${TARVIK_QT})
        target_precompile_headers(${name} REUSE_FROM headers_${ARG_QT})
    endif()

    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    set(visible ${folder})
    foreach(floor ${ARG_ON})
        if(NOT TARGET ${floor})
            message(FATAL_ERROR "${name} cannot stand on ${floor}, which is not below it")
        endif()
        get_target_property(below ${floor} TARVIK_VISIBLE)
        list(APPEND visible ${below})
    endforeach()
    list(REMOVE_DUPLICATES visible)
    set_target_properties(${name} PROPERTIES TARVIK_VISIBLE "${visible}")

    set(check ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake)
    add_custom_command(OUTPUT includes.checked
        COMMAND ${CMAKE_COMMAND} "-DVISIBLE=${visible}" "-DSOURCES=${sources}" -P ${check}
        COMMAND ${CMAKE_COMMAND} -E touch includes.checked
        DEPENDS ${sources} ${check}
        COMMENT "Checking the includes of ${name}"
        VERBATIM)
    target_sources(${name} PRIVATE includes.checked)
endfunction()

# tarvik_tests(<folder of tests/> <libraries>): the test program <libraries' first>Tests.
function(tarvik_tests folder first)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    add_executable(${first}Tests ${sources} ${PROJECT_SOURCE_DIR}/tests/support/Sanitizers/Defaults.cpp
                                ${PROJECT_BINARY_DIR}/empty.cpp)
    target_link_libraries(${first}Tests PRIVATE ${first} ${ARGN} TestMain)
    target_precompile_headers(${first}Tests REUSE_FROM headers_tests)
    gtest_discover_tests(${first}Tests TEST_PREFIX ${first}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         NO_PRETTY_VALUES)
endfunction()
