# The main documents of the mail merge (RTF, under the file names the
# program opens), copied from data/vorlagen into the delivery folder.
file(GLOB _kv_vorlagen CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/vorlagen/*.doc)
set(_kv_vorlagen_out)
foreach(_v ${_kv_vorlagen})
  get_filename_component(_name ${_v} NAME)
  add_custom_command(
    OUTPUT ${KV_SHARE_DIR}/${_name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KV_SHARE_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${_v} ${KV_SHARE_DIR}/${_name}
    DEPENDS ${_v}
    COMMENT "Hauptdokument ${_name}"
    VERBATIM)
  list(APPEND _kv_vorlagen_out ${KV_SHARE_DIR}/${_name})
endforeach()
add_custom_target(kv_vorlagen ALL DEPENDS ${_kv_vorlagen_out})
