# The sample database Beispiel.mdb, written by kv-makesample from the sample
# data in tools/makesample.cpp.
add_custom_command(
  OUTPUT ${KV_SHARE_DIR}/Beispiel.mdb
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KV_SHARE_DIR}
  COMMAND kv-makesample ${KV_SHARE_DIR}/Beispiel.mdb
  DEPENDS kv-makesample
  COMMENT "Beispieldatenbank Beispiel.mdb"
  VERBATIM)
add_custom_target(kv_sample_db ALL DEPENDS ${KV_SHARE_DIR}/Beispiel.mdb)
