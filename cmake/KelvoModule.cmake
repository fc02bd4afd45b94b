# kelvo_loaded_module(target): a library the desktop program loads at first use
# (viewer/module_loader.h), named without "lib" and put beside the program. It shows only its entry
# function: the static libraries in it stay its own.
function(kelvo_loaded_module target)
    set_target_properties(${target} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
    target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)
    # The program looks for it beside itself only: a copy beside the test programs, which run
    # from the tests' folder.
    if(KELVO_TESTS)
        set(tests_dir ${PROJECT_BINARY_DIR}/tests)
        add_custom_command(TARGET ${target} POST_BUILD
            COMMAND ${CMAKE_COMMAND} -E make_directory ${tests_dir}
            COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${target}> ${tests_dir}
            VERBATIM)
    endif()
endfunction()
