// What the taxpayer screen draws beside its fields: the preparer's name to the right of the
// preparer number, as the form last looked it up.
#pragma once

#include "console/video.h"
#include "forms/form_env.h"

namespace corv {

// The preparer's name is shown this many columns right of the preparer field's column.
inline constexpr int kPreparerNameOffset = 5;
inline constexpr int kPreparerNameWidth = 25;

// After the taxpayer handler answered evShowField for env.field: the preparer's name beside
// the preparer field; nothing beside the other fields.
void showTaxpayerField(const FormEnv& env, Video& video);

}  // namespace corv
