// The harness the print-preparation tests share: the shared stack (a console, the record
// buffers over an in-memory return and their FormEnv), and a print job whose layout interpreter
// collects the printed lines, so that one queue entry of a print-form row runs as the print run
// runs it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "forms/taxpayer_record.h"
#include "print/layouts.h"
#include "print/print_forms.h"
#include "print/print_job.h"
#include "storage/record_store.h"
#include "tests/harness/headless_console.h"
#include "tests/harness/memory_return.h"

namespace corv {

class FormPrintTest : public ::testing::Test,
                      protected harness::HeadlessConsole<>,
                      protected harness::MemoryReturn {
 protected:
  FormPrintTest() {
    ctx.record = &records.screen;
    interpreter.bindings = standardBindings(records, preparer, scratch);
    interpreter.graphicPage = [this](const PrintLine& line) { lines.push_back(line.text()); };
    records.taxpayer.setText(tpos::kName, "DOE JOHN AND JANE", tpos::kNameWidth);
    records.taxpayer.setText(tpos::kSsn, "111-22-3333", tpos::kSsnWidth);
  }

  // One queue entry of print-form row `row` (instance `selector`), as the run prints it.
  void print(int row, char selector = ' ') {
    const PrintForm& form = printForms()[row];
    ASSERT_NE(form.preparation, nullptr);
    lines.clear();
    scratch.startInstance(false);
    const FormRecord& t = records.taxpayer;
    scratch.setHeading(t.text(tpos::kSsn, tpos::kSsnWidth), t.text(tpos::kName, tpos::kNameWidth));
    interpreter.startInstance(storedLayout(form.layout), false, false);
    job.row = row;
    job.selector = selector;
    form.preparation(job);
  }
  void storeRecord(std::string_view code, std::vector<Amount> slots, std::string strings = "") {
    slots.resize(130, 0);
    store.records[recordKeyText(code)] = {slots, strings};
  }
  // The printed line holding text, or empty.
  std::string lineWith(std::string_view text) const {
    for (const std::string& l : lines) {
      if (l.find(text) != std::string::npos) return l;
    }
    return "";
  }
  int indexOf(std::string_view text) const {
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
  }

  PrintScratch scratch;
  FormRecord preparer{4, 176, false};
  PrintOutput output{con};
  LayoutInterpreter interpreter{output};
  PrintJob job{env, output, interpreter, scratch, preparer, {}, "01/15/93"};
  std::vector<std::string> lines;
};

}  // namespace corv
