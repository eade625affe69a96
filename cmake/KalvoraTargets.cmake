# kv_library(NAME FOLDER DEPS...)
# Builds every .cpp below FOLDER into a static library. A folder that has no
# sources yet becomes an interface library, so the link lines stay the same
# while subsystems are filled in.
function(kv_library name folder)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  list(FILTER _srcs INCLUDE REGEX "\\.cpp$")
  if(_srcs)
    file(GLOB_RECURSE _hdrs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    add_library(${name} STATIC ${_srcs} ${_hdrs})
    # Let moc look again whenever the folder's file list changes (a new
    # header with Q_OBJECT would otherwise go unnoticed in an existing build).
    set(_list ${CMAKE_BINARY_DIR}/filelists/${name}.txt)
    string(REPLACE ";" "\n" _content "${_srcs};${_hdrs}")
    file(CONFIGURE OUTPUT ${_list} CONTENT "${_content}\n")
    set_property(TARGET ${name} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS ${_list})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

set(KV_ALL_LIBS kv_listwerk kv_zaehlwerk kv_tabwandel kv_webkurier kv_settings
    kv_lists kv_masterdata kv_plan kv_reservation kv_addresses kv_invoices
    kv_common kv_schema kv_platform)

# Every target below DIR and its subfolders, recursively.
function(kv_targets_below dir out)
  get_property(_t DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_s ${_subs})
    kv_targets_below(${_s} _more)
    list(APPEND _t ${_more})
  endforeach()
  set(${out} ${_t} PARENT_SCOPE)
endfunction()
