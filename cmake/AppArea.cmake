# An area of app/ as a library whose headers a target sees only when it links the library
# (zelvanto_public_headers): "checks/MainWindow.h" resolves only for a target that names the checks
# library. Within a folder, files still include each other by plain name.
#   zelvanto_app_library(<target> AREA <folder of app/> SOURCES <names without .cpp> [HEADERS <header-only>]
#                        [LIBS <what the library's headers and sources use>])
# A source's header (the same name with .h) is public when it exists.
function(zelvanto_app_library target)
  cmake_parse_arguments(A "" "AREA" "SOURCES;HEADERS;LIBS" ${ARGN})
  set(area_dir ${CMAKE_SOURCE_DIR}/app/${A_AREA})
  set(sources)
  set(headers ${A_HEADERS})
  foreach(name IN LISTS A_SOURCES)
    list(APPEND sources ${area_dir}/${name}.cpp)
    if(EXISTS ${area_dir}/${name}.h)
      list(APPEND headers ${name}.h)
    endif()
  endforeach()
  add_library(${target} STATIC ${sources})
  zelvanto_public_headers(${target} FOLDER ${area_dir} PREFIX ${A_AREA} HEADERS ${headers})
  target_link_libraries(${target} PUBLIC ${A_LIBS})
endfunction()
