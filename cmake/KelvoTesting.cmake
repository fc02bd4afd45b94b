if(CMAKE_CROSSCOMPILING)
    # No googletest is installed for the target: build Debian's googletest sources for it.
    set(KELVO_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "googletest sources for the target")
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${KELVO_GTEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
    find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# kelvo_add_test(name [LABEL unit|gui] SOURCES a.cpp b.cpp LIBS lib1 lib2)
# LABEL (default unit) lets a person run one kind alone: ctest -L unit, or ctest --preset unit.
function(kelvo_add_test name)
    cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_LABEL)
        set(ARG_LABEL unit)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
    target_compile_definitions(${name} PRIVATE
        KELVO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        KELVO_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
    if(CMAKE_CROSSCOMPILING)
        # One test entry per program, run through CMAKE_CROSSCOMPILING_EMULATOR (Wine).
        add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
        set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABEL};windows")
        return()
    endif()
    gtest_discover_tests(${name}
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${ARG_LABEL}
        DISCOVERY_TIMEOUT 60)
endfunction()
