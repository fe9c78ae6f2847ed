# The application bundle the app expects at run time:
#   Zelvanto.app/Contents/{MacOS,Resources,PlugIns,Frameworks,Helpers}
# PlugIns holds the plug-ins the host loads at start-up; Frameworks what the app loads on demand.
set(ZELVANTO_BUNDLE ${CMAKE_BINARY_DIR}/Zelvanto.app)
set(ZELVANTO_BUNDLE_MACOS ${ZELVANTO_BUNDLE}/Contents/MacOS)
set(ZELVANTO_BUNDLE_RESOURCES ${ZELVANTO_BUNDLE}/Contents/Resources)
set(ZELVANTO_BUNDLE_PLUGINS ${ZELVANTO_BUNDLE}/Contents/PlugIns)
set(ZELVANTO_BUNDLE_FRAMEWORKS ${ZELVANTO_BUNDLE}/Contents/Frameworks)
set(ZELVANTO_BUNDLE_HELPERS ${ZELVANTO_BUNDLE}/Contents/Helpers)
file(MAKE_DIRECTORY ${ZELVANTO_BUNDLE_MACOS} ${ZELVANTO_BUNDLE_RESOURCES}
     ${ZELVANTO_BUNDLE_PLUGINS} ${ZELVANTO_BUNDLE_FRAMEWORKS} ${ZELVANTO_BUNDLE_HELPERS})

# A plug-in library: Name.so in Contents/PlugIns, exporting REALPluginMain only.
function(zelvanto_add_plugin name)
  add_library(${name} MODULE ${ARGN})
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${ZELVANTO_BUNDLE_PLUGINS}
    CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${name} PRIVATE -Wl,--version-script=${CMAKE_SOURCE_DIR}/plugins/common/exports.map)
  # Under the sanitizers a module leaves the runtime's symbols to the executable that loads it.
  if(NOT ZELVANTO_SANITIZE)
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/plugins/common/exports.map)
  # The bundle holds the plug-in without its debug information, which is most of its bytes: the seal
  # checked at every start hashes only what is loaded. The debug information stays in
  # PlugIns/.debug/Name.so.debug, where gdb and the sanitizers' symbolizer look for the file the
  # plug-in's debug link names.
  set(debug_file ${ZELVANTO_BUNDLE_PLUGINS}/.debug/${name}.so.debug)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZELVANTO_BUNDLE_PLUGINS}/.debug
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${name}> ${debug_file}
    COMMAND ${CMAKE_STRIP} --strip-debug $<TARGET_FILE:${name}>
    COMMAND ${CMAKE_OBJCOPY} --add-gnu-debuglink=${debug_file} $<TARGET_FILE:${name}>
    COMMENT "Moving ${name}'s debug information to ${debug_file}" VERBATIM)
endfunction()

# A module the app loads on demand: Name.so in Contents/Frameworks, exporting its entry function only
# (BundleModule finds and loads it).
function(zelvanto_add_framework_module name)
  cmake_parse_arguments(M "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${M_SOURCES})
  target_link_libraries(${name} PRIVATE ${M_LIBS})
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${ZELVANTO_BUNDLE_FRAMEWORKS}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  # Under the sanitizers a module leaves the runtime's symbols to the executable that loads it.
  if(NOT ZELVANTO_SANITIZE)
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# A test executable registered with ctest under the given labels. Qt tests run offscreen, and in
# the C locale whatever the developer's is (numbers shown in windows follow the locale). A crash
# report kept where no form could show it goes into the build tree, never the developer's home.
# NOSANITIZE "reason": a test the sanitizers cannot run; labelled nosanitize and disabled in the
# sanitizer build, which names it and the reason when it is configured.
set(ZELVANTO_TEST_STATE "XDG_STATE_HOME=${CMAKE_BINARY_DIR}/test-state")
function(zelvanto_add_test name)
  cmake_parse_arguments(T "" "NOSANITIZE" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} zelvanto_test_paths GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  if(T_NOSANITIZE)
    list(APPEND T_LABELS nosanitize)
    if(ZELVANTO_SANITIZE)
      set_tests_properties(${name} PROPERTIES DISABLED ON)
      message(STATUS "Not run under the sanitizers: ${name}: ${T_NOSANITIZE}")
    endif()
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;${ZELVANTO_TEST_STATE};${T_ENV};${ZELVANTO_SANITIZE_ENV}")
endfunction()

# The seal of a bundle folder's libraries (size and SHA-256 of each), Seal.txt beside them, checked
# before each is loaded; target is the build step that writes it.
function(zelvanto_seal folder target)
  set(seal ${folder}/Seal.txt)
  set(files "")
  foreach(library IN LISTS ARGN)
    list(APPEND files $<TARGET_FILE:${library}>)
  endforeach()
  add_custom_command(OUTPUT ${seal}
    COMMAND ${CMAKE_COMMAND} -DSEAL=${seal} "-DLIBRARIES=${files}" -P ${CMAKE_SOURCE_DIR}/cmake/WriteSeal.cmake
    DEPENDS ${ARGN} ${CMAKE_SOURCE_DIR}/cmake/WriteSeal.cmake
    COMMENT "Sealing ${folder}" VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${seal})
endfunction()
zelvanto_seal(${ZELVANTO_BUNDLE_PLUGINS} PluginSeal Corvalin Tormelin Halvoric)
zelvanto_seal(${ZELVANTO_BUNDLE_FRAMEWORKS} ModuleSeal HTMLViewerEngine HTTPSocketNetwork)
