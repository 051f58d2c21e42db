# Layouts: data/layouts/*.lay -> the stored print layouts, included by
# tools/CMakeLists.txt and published like its other outputs. The source reader is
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

set(CORV_GENERATED_print ${print_layouts} PARENT_SCOPE)
set(CORV_GENERATED_TARGETS_print corv_print_layouts PARENT_SCOPE)
