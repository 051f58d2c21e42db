# A return that holds every form of the program (every_form.json: the records of the
# end-to-end households put together on one joint return, with a second W-2, an accrual
# farm, two other-income items, a supplemental statement and an invoice added) is loaded,
# calculated and printed in full: every page of the full return must come out, in the
# order of attachment.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

include(${CMAKE_CURRENT_LIST_DIR}/run_or_fail.cmake)

run_or_fail(${CORV92} --init)
run_or_fail(${CORV92} load EVERY ${FIXTURE})
run_or_fail(${CORV92} calc EVERY --quiet)
run_or_fail(${CORV92} print EVERY full --output ${WORK}/every.prn)
file(READ ${WORK}/every.prn printed)

# The first line of each page, in the order the full return prints them.
set(pages
    "Form 1040  Department of the Treasury"
    "Form 1040 (1992)"
    "Schedule A - Itemized Deductions"
    "Schedule B (Form 1040) 1992"
    "SCHEDULE C             Profit or Loss From Business"
    "Schedule C (Form 1040) 1992"
    "SCHEDULE D (Form 1040)     Capital Gains and Losses"
    "Schedule D (Form 1040) 1992"
    "SCHEDULE E                 Supplemental Income and Loss"
    "Schedule E (Form 1040) 1992          Attachment Sequence No. 13"
    "SCHEDULE F                Profit or Loss From Farming"
    "Schedule F (Form 1040) 1992"
    "SCHEDULE R          Credit for the Elderly or the Disabled"
    "Schedule R (Form 1040) 1992"
    "SCHEDULE SE                   Self-Employment Tax"
    "SCHEDULE SE                   Self-Employment Tax"
    "Form 2119  Sale of Your Home"
    "Form 2441              Child and Dependent Care Expenses"
    "Form 2441 (1992)"
    "Form 4137        Social Security and Medicare Tax"
    "Form 6251              Alternative Minimum Tax--Individuals"
    "Form 8615      Tax for Children Under Age 14"
    "SCHEDULE EIC"
    "Schedule EIC (Form 1040A or 1040) 1992"
    "Form 2210     Underpayment of Estimated Tax by Individuals"
    "Form 2210 (1992)"
    "Form 8606                  Nondeductible IRAs"
    "Form 2106               Employee Business Expenses"
    "Form 2106 (1992)"
    "Form 3903                    Moving Expenses"
    "Form 4562             Depreciation and Amortization"
    "Form 4562 (1992)"
    "WORKSHEET: WAGE INFORMATION REPORTABLE ON FORMS W-2"
    "SCHEDULE OF OTHER INCOME"
    "PENSIONS AND ANNUITIES WORKSHEET"
    "SOCIAL SECURITY BENEFITS WORKSHEET"
    "IRA DEDUCTION WORKSHEET"
    "SUPPLEMENTAL SCHEDULE"
    "1993 Estimated Tax Worksheet (Form 1040-ES)"
    "INVOICE"
    "EXCEPTION REPORT")
set(rest "${printed}")
foreach(page IN LISTS pages)
  string(FIND "${rest}" "${page}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the full return has no page \"${page}\" where it belongs; "
                        "see ${WORK}/every.prn")
  endif()
  string(LENGTH "${page}" length)
  math(EXPR after "${at} + ${length}")
  string(SUBSTRING "${rest}" ${after} -1 rest)
endforeach()
