# The empty database set the installation delivers: Zentral.mdb and
# Kalvora.mdb made from the schema definition, and the link database
# Lokal.mdb with its link list (paths empty; the start road relinks them).
set(_kv_empty_set
    ${KV_SHARE_DIR}/Zentral.mdb
    ${KV_SHARE_DIR}/Kalvora.mdb
    ${KV_SHARE_DIR}/Lokal.mdb)
add_custom_command(
  OUTPUT ${_kv_empty_set}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KV_SHARE_DIR}
  COMMAND kv-makedb ${KV_SHARE_DIR}
  DEPENDS kv-makedb
  COMMENT "Making the delivered empty database set"
  VERBATIM)
add_custom_target(kv_delivered_databases ALL DEPENDS ${_kv_empty_set})
