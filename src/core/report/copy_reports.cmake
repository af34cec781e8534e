# Copies the shipped layouts (resources/Reports) beside the program at build time.
# The factory copies ("...Default.nrp") are always refreshed; a working layout is
# copied only when missing, so a layout redesigned in a build folder survives the
# next build.
file(GLOB shipped "${SOURCE}/*")
file(MAKE_DIRECTORY "${TARGET}")
foreach(file ${shipped})
    get_filename_component(name "${file}" NAME)
    if(name MATCHES "Default\\.[^.]+$" OR NOT EXISTS "${TARGET}/${name}")
        file(COPY_FILE "${file}" "${TARGET}/${name}" ONLY_IF_DIFFERENT)
    endif()
endforeach()
