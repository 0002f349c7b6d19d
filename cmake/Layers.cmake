# Each layer's headers are reachable only through a per-layer include root that holds a
# single link to the layer's folder. A target sees "engine/...", "packages/..." or "game/..."
# only if it links that layer, so an upward include fails to compile.
function(trailhaul_layer target folder)
    set(root ${CMAKE_BINARY_DIR}/layers/${folder})
    file(MAKE_DIRECTORY ${root})
    if(NOT EXISTS ${root}/${folder})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    endif()
    target_include_directories(${target} PUBLIC ${root})
    trailhaul_warnings(${target})
endfunction()

# Our own code builds with warnings as errors; libraries' headers are system headers.
function(trailhaul_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# A GoogleTest executable registered with CTest as one test with a timeout.
function(trailhaul_test target timeout)
    add_executable(${target} ${ARGN})
    target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
    trailhaul_warnings(${target})
    target_compile_definitions(${target} PRIVATE TRAILHAUL_SOURCE_CONTENT="${CMAKE_SOURCE_DIR}/content")
    add_test(NAME ${target} COMMAND ${target} --gtest_color=no)
    set_tests_properties(${target} PROPERTIES TIMEOUT ${timeout}
        ENVIRONMENT "TRAILHAUL_CONTENT=${CMAKE_SOURCE_DIR}/content;SDL_AUDIODRIVER=dummy")
endfunction()
