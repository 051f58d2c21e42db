#include "core/taxpayer_screen.h"

#include "forms/taxpayer.h"

namespace corv {

void showTaxpayerField(const FormEnv& env, Video& video) {
  if (!env.field || env.field->notify != tpi::kNotifyPreparer) return;
  video.setAttribute(role::kNormal);
  video.writeAt(env.field->column + kPreparerNameOffset, env.field->row, env.state.preparerName,
                kPreparerNameWidth);
}

}  // namespace corv
