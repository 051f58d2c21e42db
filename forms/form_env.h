// FormEnv: what a form handler works with. The running screen's context (the bound
// record, the page, the error message, the current field), the four record buffers with
// the taxpayer record as the exchange area between forms, the open return's records, and
// the console for a handler's own drawing beside its fields. The program owns one.
#pragma once

#include "console/console.h"
#include "screens/screen_context.h"
#include "storage/form_record.h"
#include "storage/record_store.h"

namespace corv {

struct FormEnv {
  ScreenContext& ctx;
  RecordBuffers& records;
  Console& con;
  // The open return's records; null while no return is open.
  RecordStore* store = nullptr;

  FormRecord& own() { return *ctx.record; }
  FormRecord& taxpayer() { return records.taxpayer; }
};

}  // namespace corv
