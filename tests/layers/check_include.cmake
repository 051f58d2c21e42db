# Compiles probe.cpp with the include directory a layer's sources get (VIEW) and the header
# HEADER, and fails unless the outcome is EXPECT: "found" when the layer may include it,
# "refused" when the compiler cannot see it (an upward include, or into a folder the layer
# does not link).
execute_process(
  COMMAND ${CXX} -std=c++20 -fsyntax-only -I${VIEW} "-DPROBE_HEADER=\"${HEADER}\""
          ${CMAKE_CURRENT_LIST_DIR}/probe.cpp
  RESULT_VARIABLE status
  ERROR_VARIABLE errors)
if(EXPECT STREQUAL "found")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${HEADER} should build in this layer:\n${errors}")
  endif()
elseif(status EQUAL 0)
  message(FATAL_ERROR "${HEADER} was found by a layer that must not see it")
elseif(NOT errors MATCHES "${HEADER}: No such file")
  message(FATAL_ERROR "${HEADER} failed for another reason:\n${errors}")
endif()
