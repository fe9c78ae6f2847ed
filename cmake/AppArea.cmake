# An area of app/ as a library whose headers a target sees only when it links the library: each
# library's headers are linked into an include folder of its own, build/include/<target>/<area>/, so
# "checks/MainWindow.h" resolves only for a target that names the checks library. Within a folder,
# files still include each other by plain name.
#   zelvanto_app_library(<target> AREA <folder of app/> SOURCES <names without .cpp> [HEADERS <header-only>]
#                        [LIBS <what the library's headers and sources use>])
# A source's header (the same name with .h) is public when it exists.
function(zelvanto_app_library target)
  cmake_parse_arguments(A "" "AREA" "SOURCES;HEADERS;LIBS" ${ARGN})
  set(area_dir ${CMAKE_SOURCE_DIR}/app/${A_AREA})
  set(include_dir ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${include_dir})
  file(MAKE_DIRECTORY ${include_dir}/${A_AREA})
  set(sources)
  set(headers ${A_HEADERS})
  foreach(name IN LISTS A_SOURCES)
    list(APPEND sources ${area_dir}/${name}.cpp)
    if(EXISTS ${area_dir}/${name}.h)
      list(APPEND headers ${name}.h)
    endif()
  endforeach()
  foreach(header IN LISTS headers)
    if(NOT EXISTS ${area_dir}/${header})
      message(FATAL_ERROR "${target}: no header app/${A_AREA}/${header}")
    endif()
    file(CREATE_LINK ${area_dir}/${header} ${include_dir}/${A_AREA}/${header} SYMBOLIC)
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${include_dir})
  target_link_libraries(${target} PUBLIC ${A_LIBS})
endfunction()
