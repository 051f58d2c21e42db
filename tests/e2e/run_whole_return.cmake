# Runs the whole-return key script household.keys in a fresh working folder, then checks
# what it left behind against the goldens in golden/:
#   - the full return it printed through the Print menu to HARPER.PRN, read as a user reads
#     the paper (carriage returns and the printer's bold and underline codes taken out,
#     form feeds kept), must equal household_full.txt;
#   - the batch command "corv92 print HARPER full" must write the same bytes as the menu;
#   - the stored records ("corv92 dump HARPER") must equal household_dump.json.
# CORV92_UPDATE_SNAPS=1 (that value only) rewrites the goldens instead of comparing them,
# and the test then reports itself skipped (review the diff against the hand computation in
# household.keys before committing).
get_filename_component(dir ${SCRIPT} DIRECTORY)
set(golden_dir ${dir}/golden)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_or_fail)
  execute_process(COMMAND ${ARGV} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status
                  OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGV}: exit status ${status}\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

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
if(NOT EXISTS ${WORK}/HARPER.PRN)
  message(FATAL_ERROR "the script printed no HARPER.PRN")
endif()

run_or_fail(${CORV92} print HARPER full --output ${WORK}/batch.prn)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/HARPER.PRN ${WORK}/batch.prn
                RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "the batch printout batch.prn differs from the menu's HARPER.PRN")
endif()

# The default printer type (IBM ProPrinter) marks the data bold with ESC E ... ESC F and
# starts the run with underline off (ESC - 0) and bold off.
file(READ ${WORK}/HARPER.PRN printed)
string(ASCII 13 cr)
string(ASCII 27 esc)
foreach(code "${cr}" "${esc}-0" "${esc}-1" "${esc}E" "${esc}F")
  string(REPLACE "${code}" "" printed "${printed}")
endforeach()
if(printed MATCHES "${esc}")
  message(FATAL_ERROR "HARPER.PRN holds printer codes other than the ProPrinter's bold ones")
endif()
file(WRITE ${WORK}/household_full.txt "${printed}")
check_golden(${WORK}/household_full.txt ${golden_dir}/household_full.txt)

run_or_fail(${CORV92} dump HARPER)
file(WRITE ${WORK}/household_dump.json "${run_output}")
check_golden(${WORK}/household_dump.json ${golden_dir}/household_dump.json)
