// The print preparation of the IRA deduction worksheets (print-form row 36): the record
// "W060" as computed by the last complete calculation. The main worksheet with the three
// answers prints first, then the one worksheet that applies: worksheet 1 for the full
// deduction, worksheet 2 for the reduced one, none when nothing is deductible. A return
// without the worksheet prints nothing.
#pragma once

#include "print/print_forms.h"
#include "print/print_job.h"

namespace corv {

void prepareIra(PrintJob& job);

// The IRA worksheets' print-form row.
inline constexpr PrintFormRow kIraPrintRows[] = {
    {print_row::kIra,
     {FormId::kIra, prepareIra, "ira_worksheet", nullptr, kNoInstances,
      print_flag::kNeedsCalculation, "IRA contributions"}},
};

}  // namespace corv
