# cmake -DSEAL=<file> -DLIBRARIES=<a.so;b.so> -P WriteSeal.cmake
# Writes a bundle folder's seal: a line "<name> <size> <sha256>" for each library.
set(text "")
foreach(library IN LISTS LIBRARIES)
  get_filename_component(name ${library} NAME)
  file(SIZE ${library} size)
  file(SHA256 ${library} digest)
  string(APPEND text "${name} ${size} ${digest}\n")
endforeach()
file(WRITE ${SEAL} "${text}")
