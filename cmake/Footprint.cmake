# Start-up touches fewer pages of the programs and plug-ins: code and data that nothing calls are
# left out at link time, and relative relocations are packed where the linker can. Not for the
# sanitizer builds, whose instrumentation sections the linker must keep as they are.
if(NOT ZELVANTO_SANITIZE)
  add_compile_options(-ffunction-sections -fdata-sections)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" ZELVANTO_PACKED_RELOCATIONS)
  add_link_options(-Wl,--gc-sections $<$<BOOL:${ZELVANTO_PACKED_RELOCATIONS}>:-Wl,-z,pack-relative-relocs>)
endif()
