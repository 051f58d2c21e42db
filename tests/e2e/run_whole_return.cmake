# Runs a whole-return key script (household.keys by default) in a fresh working folder,
# then checks what it left behind against the goldens in golden/. RETURN names the return
# the script writes and prints to RETURN.PRN (default HARPER), GOLDEN the goldens' stem
# (default household):
#   - the full return it printed through the Print menu to RETURN.PRN, read as a user reads
#     the paper (carriage returns and the printer's bold and underline codes taken out,
#     form feeds kept), must equal GOLDEN_full.txt;
#   - the batch command "corv92 print RETURN full" must write the same bytes as the menu;
#   - the stored records ("corv92 dump RETURN") must equal GOLDEN_dump.json.
# A script that writes and prints a second return names it RETURN2, with the goldens' stem
# GOLDEN2; that return is checked the same way.
# CORV92_UPDATE_SNAPS=1 (that value only) rewrites the goldens instead of comparing them,
# and the test then reports itself skipped (review the diff against the hand computation in
# the script's comments before committing).
get_filename_component(dir ${SCRIPT} DIRECTORY)
if(NOT RETURN)
  set(RETURN HARPER)
endif()
if(NOT GOLDEN)
  set(GOLDEN household)
endif()
set(golden_dir ${dir}/golden)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

include(${CMAKE_CURRENT_LIST_DIR}/run_or_fail.cmake)

# Compares a produced file with its golden, or rewrites the golden when asked to.
function(check_golden actual golden)
  if("$ENV{CORV92_UPDATE_SNAPS}" STREQUAL "1")
    file(COPY_FILE ${actual} ${golden})
    message("SKIPPED: rewrote the golden ${golden}; review the diff")
    return()
  endif()
  if(NOT EXISTS ${golden})
    message(FATAL_ERROR "no golden ${golden}; actual in ${actual}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${actual} ${golden}
                  RESULT_VARIABLE differ)
  if(differ)
    execute_process(COMMAND diff -u ${golden} ${actual} OUTPUT_VARIABLE d)
    message(FATAL_ERROR "${actual} differs from ${golden}:\n${d}")
  endif()
endfunction()

run_or_fail(${CORV92} --init)
run_or_fail(${CORV92} --keys ${SCRIPT} --snap ${WORK}/actual.snap)

# Checks one return the script printed: its printout, its batch printout, its records and
# that its calculation is final.
function(check_return RETURN GOLDEN)
  if(NOT EXISTS ${WORK}/${RETURN}.PRN)
    message(FATAL_ERROR "the script printed no ${RETURN}.PRN")
  endif()

  run_or_fail(${CORV92} print ${RETURN} full --output ${WORK}/batch.prn)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${RETURN}.PRN
                          ${WORK}/batch.prn
                  RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "the batch printout batch.prn differs from the menu's ${RETURN}.PRN")
  endif()

  # The default printer type (IBM ProPrinter) marks the data bold with ESC E ... ESC F and
  # starts the run with underline off (ESC - 0) and bold off.
  file(READ ${WORK}/${RETURN}.PRN printed)
  string(ASCII 13 cr)
  string(ASCII 27 esc)
  foreach(code "${cr}" "${esc}-0" "${esc}-1" "${esc}E" "${esc}F")
    string(REPLACE "${code}" "" printed "${printed}")
  endforeach()
  if(printed MATCHES "${esc}")
    message(FATAL_ERROR "${RETURN}.PRN holds printer codes other than the ProPrinter's bold ones")
  endif()
  file(WRITE ${WORK}/${GOLDEN}_full.txt "${printed}")
  check_golden(${WORK}/${GOLDEN}_full.txt ${golden_dir}/${GOLDEN}_full.txt)

  run_or_fail(${CORV92} dump ${RETURN})
  set(dumped "${run_output}")
  file(WRITE ${WORK}/${GOLDEN}_dump.json "${run_output}")
  check_golden(${WORK}/${GOLDEN}_dump.json ${golden_dir}/${GOLDEN}_dump.json)

  # One calculation is final: the script's calculation left every record as another complete
  # calculation makes it.
  run_or_fail(${CORV92} calc ${RETURN} --quiet)
  run_or_fail(${CORV92} dump ${RETURN})
  if(NOT run_output STREQUAL "${dumped}")
    file(WRITE ${WORK}/after_calc.json "${run_output}")
    message(FATAL_ERROR "a second complete calculation changed records: compare "
                        "${WORK}/${GOLDEN}_dump.json with ${WORK}/after_calc.json")
  endif()
endfunction()

check_return(${RETURN} ${GOLDEN})
if(RETURN2)
  if(NOT GOLDEN2)
    message(FATAL_ERROR "RETURN2 needs GOLDEN2, the stem of its goldens")
  endif()
  check_return(${RETURN2} ${GOLDEN2})
endif()
