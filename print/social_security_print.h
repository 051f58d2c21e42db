// The print preparation of the social security benefits worksheet (print-form row 35): the
// record "W050" as computed by the last complete calculation, with the "D" of a separate
// filer who lived apart from the spouse all year. A return without the worksheet prints
// nothing.
#pragma once

#include "print/print_forms.h"
#include "print/print_job.h"

namespace corv {

void prepareSocialSecurity(PrintJob& job);

// The social security worksheet's print-form row.
inline constexpr PrintFormRow kSocialSecurityPrintRows[] = {
    {print_row::kSocialSecurity,
     {FormId::kSocialSecurity, prepareSocialSecurity, "social_security_worksheet", nullptr,
      kNoInstances, print_flag::kNeedsCalculation, "Social security benefits"}},
};

}  // namespace corv
