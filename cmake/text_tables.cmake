# Text tables: every Japanese text of the system is written once, in UTF-8, in
# a table (*.texts); scripts/text_table.py turns each into a header holding
# its Shift-JIS bytes, so that GCC, clang and Emscripten all compile the same
# bytes without a character set switch.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(TEXT_TABLE_TOOL ${CMAKE_SOURCE_DIR}/scripts/text_table.py)

# add_text_tables(<owner> <table>...): generates the tables' headers for
# <owner>, whose code includes "<table name>.h" (core_text.texts gives
# core_text.h). The target <owner>_texts generates them alone, for the
# programs that check every text; it, each table and each header with its
# list are recorded for those in the global properties TEXT_TABLE_TARGETS,
# TEXT_TABLE_FILES and TEXT_TABLE_LISTS.
function(add_text_tables owner)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/texts)
  set(headers)
  foreach(table ${ARGN})
    get_filename_component(table ${table} ABSOLUTE)
    get_filename_component(stem ${table} NAME_WE)
    add_custom_command(OUTPUT ${out}/${stem}.h ${out}/${stem}.list
      COMMAND Python3::Interpreter ${TEXT_TABLE_TOOL} ${table} ${out}/${stem}.h ${out}/${stem}.list
      DEPENDS ${table} ${TEXT_TABLE_TOOL}
      COMMENT "Generating the Shift-JIS texts of ${stem}.texts" VERBATIM)
    list(APPEND headers ${out}/${stem}.h)
    set_property(GLOBAL APPEND PROPERTY TEXT_TABLE_FILES ${table})
    set_property(GLOBAL APPEND PROPERTY TEXT_TABLE_LISTS ${out}/${stem}.h ${out}/${stem}.list)
  endforeach()
  add_custom_target(${owner}_texts DEPENDS ${headers})
  set_property(GLOBAL APPEND PROPERTY TEXT_TABLE_TARGETS ${owner}_texts)
  target_include_directories(${owner} PRIVATE ${out})
  add_dependencies(${owner} ${owner}_texts)
endfunction()
