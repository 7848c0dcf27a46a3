# The ready tables in charsets/ (the .charset files and their index of names) go beside every program
# that looks for them there: copied on every build, so a regenerated table is picked up.
file(GLOB tarvisk_shipped_tables CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/charsets/*.charset ${CMAKE_SOURCE_DIR}/charsets/names.txt
  ${CMAKE_SOURCE_DIR}/charsets/names-en.txt)

function(tarvisk_tables_beside target)
  add_custom_target(${target}_tables
    COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${target}>/charsets
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${tarvisk_shipped_tables} $<TARGET_FILE_DIR:${target}>/charsets
    VERBATIM)
  add_dependencies(${target} ${target}_tables)
endfunction()
