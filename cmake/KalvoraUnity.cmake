# Unity build (KV_UNITY, see the top CMakeLists.txt): each target's sources
# are compiled in batches of KV_UNITY_BATCH files, each batch one translation
# unit. A source that defines a macro before one of its includes (to change
# what a header declares) is compiled on its own: in a batch, the header may
# already have been read without the macro.

# Marks the sources that cannot go into a batch. Called once, after all
# targets are defined.
function(kv_unity_exclusions)
  if(NOT KV_UNITY)
    return()
  endif()
  kv_targets_below(${CMAKE_SOURCE_DIR} _all)
  set(_seen "")
  foreach(_t ${_all})
    get_target_property(_type ${_t} TYPE)
    if(_type STREQUAL "INTERFACE_LIBRARY" OR _type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(_dir ${_t} SOURCE_DIR)
    get_target_property(_srcs ${_t} SOURCES)
    foreach(_s ${_srcs})
      if(NOT _s MATCHES "\\.cpp$")
        continue()
      endif()
      if(NOT IS_ABSOLUTE "${_s}")
        set(_s "${_dir}/${_s}")
      endif()
      file(READ "${_s}" _text)
      if("\n${_text}" MATCHES "\n[ \t]*#[ \t]*define[^\n]*\n(.*\n)?[ \t]*#[ \t]*include")
        set_source_files_properties(${_s} DIRECTORY ${_dir}
                                    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()
