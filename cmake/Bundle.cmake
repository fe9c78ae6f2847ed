# The application bundle the app expects at run time:
#   Zelvanto.app/Contents/{MacOS,Resources,PlugIns,Helpers}
set(ZELVANTO_BUNDLE ${CMAKE_BINARY_DIR}/Zelvanto.app)
set(ZELVANTO_BUNDLE_MACOS ${ZELVANTO_BUNDLE}/Contents/MacOS)
set(ZELVANTO_BUNDLE_RESOURCES ${ZELVANTO_BUNDLE}/Contents/Resources)
set(ZELVANTO_BUNDLE_PLUGINS ${ZELVANTO_BUNDLE}/Contents/PlugIns)
set(ZELVANTO_BUNDLE_HELPERS ${ZELVANTO_BUNDLE}/Contents/Helpers)
file(MAKE_DIRECTORY ${ZELVANTO_BUNDLE_MACOS} ${ZELVANTO_BUNDLE_RESOURCES}
     ${ZELVANTO_BUNDLE_PLUGINS} ${ZELVANTO_BUNDLE_HELPERS})

# A plug-in library: Name.so in Contents/PlugIns, exporting REALPluginMain only.
function(zelvanto_add_plugin name)
  add_library(${name} MODULE ${ARGN})
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${ZELVANTO_BUNDLE_PLUGINS}
    CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${name} PRIVATE
    -Wl,--version-script=${CMAKE_SOURCE_DIR}/plugins/common/exports.map -Wl,--no-undefined)
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/plugins/common/exports.map)
endfunction()

# A test executable registered with ctest under the given labels. Qt tests run offscreen, and in
# the C locale whatever the developer's is (numbers shown in windows follow the locale).
function(zelvanto_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;ZELVANTO_BUNDLE=${ZELVANTO_BUNDLE};ZELVANTO_SOURCE=${CMAKE_SOURCE_DIR};${T_ENV}")
endfunction()
