# pexo_add_test(<name> SOURCES ... LIBS ... [LABELS unit|gui|gl])
#
# Unit tests run on the offscreen platform; tests labelled gui or gl need a real
# X display, which ./dev provides through xvfb-run.
function(pexo_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    if(NOT ARG_LABELS)
        set(ARG_LABELS unit)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt5::Test ${ARG_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    set(env "PEXO_RUN_DIR=${PEXO_RUN_DIR}")
    if(NOT ("gui" IN_LIST ARG_LABELS OR "gl" IN_LIST ARG_LABELS))
        list(APPEND env "QT_QPA_PLATFORM=offscreen")
    endif()
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()
