# The pages Webkurier opens (start page, help) and later copies, delivered
# from data/webkurier into the delivery folder.
file(GLOB _kv_web CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/webkurier/*)
set(_kv_web_out)
foreach(_w ${_kv_web})
  get_filename_component(_name ${_w} NAME)
  add_custom_command(
    OUTPUT ${KV_SHARE_DIR}/${_name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KV_SHARE_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${_w} ${KV_SHARE_DIR}/${_name}
    DEPENDS ${_w}
    COMMENT "Webkurier ${_name}"
    VERBATIM)
  list(APPEND _kv_web_out ${KV_SHARE_DIR}/${_name})
endforeach()
add_custom_target(kv_webkurier_dateien ALL DEPENDS ${_kv_web_out})
