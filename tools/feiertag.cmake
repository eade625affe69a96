# The holiday database Feiertag.mdb (no password), written by kv-makefeiertag:
# its postcode table tbPLZ comes from the readable list data/plz.txt.
set(_kv_plz ${CMAKE_SOURCE_DIR}/data/plz.txt)
add_custom_command(
  OUTPUT ${KV_SHARE_DIR}/Feiertag.mdb
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KV_SHARE_DIR}
  COMMAND kv-makefeiertag ${_kv_plz} ${KV_SHARE_DIR}/Feiertag.mdb
  DEPENDS kv-makefeiertag ${_kv_plz}
  COMMENT "Feiertagsdatenbank Feiertag.mdb"
  VERBATIM)
add_custom_target(kv_holiday_db ALL DEPENDS ${KV_SHARE_DIR}/Feiertag.mdb)
