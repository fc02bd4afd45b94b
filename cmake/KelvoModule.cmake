# kelvo_loaded_module(target): a library the desktop program loads at first use
# (viewer/module_loader.h), named without "lib" and put beside the program. It shows only its entry
# function: the static libraries in it stay its own.
function(kelvo_loaded_module target)
    set_target_properties(${target} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
    target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)
endfunction()
