// A return held in memory for the unit tests: the program's record buffers over an
// in-memory record store, and the FormEnv the form handlers run with. Nothing of the
// console: the form computations are tested with this alone.
#pragma once

#include "forms/form_env.h"
#include "model/form_record.h"
#include "model/screen_context.h"
#include "storage/record_store.h"

namespace corv::harness {

// The record buffers over a return held in memory, and the FormEnv the handlers run with.
struct MemoryReturn {
  MemoryReturn() { env.store = &store; }

  ScreenContext ctx;
  RecordBuffers records;
  MemoryRecordStore store;
  FormEnv env{ctx, records};
};

}  // namespace corv::harness
