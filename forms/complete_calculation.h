// The complete calculation: every form of the open return recomputed in one fixed order,
// the changed records written back, the warnings the forms raise collected into the
// exception report (stored in the record "CALC"), and the return marked as calculated.
//
// The order lives in one table (complete_calculation.cpp) whose steps name the forms they
// visit; each step's handler comes from its form's module row, and the steps of a form still
// to come are skipped. Records visited one by one
// are loaded into the screen record; Form 1040's pages use the second work record, which
// stays loaded across the steps that feed them.
#pragma once

#include <string_view>

#include "forms/form_env.h"
#include "model/record_codes.h"

namespace corv {

// Loads buffer; snapshots a stored record.
void CalcLoad(FormEnv& env, FormRecord& buffer, std::string_view key);
// Marks a stored record modified when it differs from its snapshots, then PutRec.
void CalcSave(FormEnv& env, FormRecord& buffer, int force);
// One form: loaded into the screen record, computed, saved.
void CalcOne(FormEnv& env, std::string_view key, FormHandler handler, int force);
// The taxpayer's (i = 0) or the spouse's (i = 1) instance of a taxpayer/spouse form.
void CalcSpouse(FormEnv& env, std::string_view key, int i, FormHandler handler, int force);
// Every stored instance of a letter form: begin, each instance, finish. Instances are not
// written back.
void CalcAll(FormEnv& env, std::string_view key, FormHandler handler);

// Runs the complete calculation; the number of warnings kept in the report.
// REQUIRES: a return is open (env.store) and its taxpayer record is loaded.
int CompleteCalculation(FormEnv& env);

// The complete calculation with each warning reported to sink as it is raised.
int CompleteCalculation(FormEnv& env, WarningSink& sink);

}  // namespace corv
