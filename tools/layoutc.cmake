# Layouts: data/layouts/*.lay -> the stored print layouts. Included at the end of
# tools/CMakeLists.txt, after it has published its generated sources and targets to the
# parent scope; the layouts are added to both lists there and here. The source reader is
# shared with the program library (the tests compare every stored layout with its
# source), so the compiler builds its own copy of it.
add_executable(layoutc ${CMAKE_CURRENT_LIST_DIR}/layoutc.cpp
                       ${CMAKE_SOURCE_DIR}/print/layout_source.cpp)
file(GLOB layout_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/layouts/*.lay)
set(print_layouts ${CMAKE_BINARY_DIR}/generated/print_layouts.cpp)
add_custom_command(
  OUTPUT ${print_layouts}
  COMMAND layoutc --output ${print_layouts} ${layout_sources}
  DEPENDS layoutc ${layout_sources}
  COMMENT "Compiling the layout sources"
  VERBATIM)
add_custom_target(corv_print_layouts DEPENDS ${print_layouts})

# Whatever the including file has published already is read back from the parent
# directory, so both lists keep every compiler's entries.
get_directory_property(layoutc_parent DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} PARENT_DIRECTORY)
get_directory_property(layoutc_sources DIRECTORY ${layoutc_parent}
                       DEFINITION CORV_GENERATED_SOURCES)
get_directory_property(layoutc_targets DIRECTORY ${layoutc_parent}
                       DEFINITION CORV_GENERATED_TARGETS)
list(APPEND layoutc_sources ${print_layouts})
list(APPEND layoutc_targets corv_print_layouts)
list(REMOVE_DUPLICATES layoutc_sources)
list(REMOVE_DUPLICATES layoutc_targets)
set(CORV_GENERATED_SOURCES ${layoutc_sources})
set(CORV_GENERATED_TARGETS ${layoutc_targets})
set(CORV_GENERATED_SOURCES ${layoutc_sources} PARENT_SCOPE)
set(CORV_GENERATED_TARGETS ${layoutc_targets} PARENT_SCOPE)
