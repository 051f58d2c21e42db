// The harness the print-preparation tests share: the shared stack (a console, the record
// buffers over an in-memory return and their FormEnv), and a print job whose layout interpreter
// collects the printed lines, so that one queue entry of a print-form row runs as the print run
// runs it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/taxpayer_record.h"
#include "print/layouts.h"
#include "print/print_forms.h"
#include "print/print_job.h"
#include "storage/record_store.h"
#include "tests/harness/headless_console.h"
#include "tests/harness/memory_return.h"
#include "tests/print/print_harness.h"

namespace corv {

class FormPrintTest : public ::testing::Test,
                      protected harness::HeadlessConsole<>,
                      protected harness::MemoryReturn {
 protected:
  using SlotValues = std::vector<std::pair<int, Amount>>;
  using Texts = std::vector<std::pair<int, std::string>>;

  FormPrintTest() {
    ctx.record = &records.screen;
    interpreter.bindings = standardBindings(records, preparer, scratch);
    interpreter.graphicPage = [this](const PrintLine& line) { lines.push_back(line.text()); };
    records.taxpayer.setText(tpos::kName, "DOE JOHN AND JANE", tpos::kNameWidth);
    records.taxpayer.setText(tpos::kSsn, "111-22-3333", tpos::kSsnWidth);
  }

  // One queue entry of print-form row `row` (instance `selector`), as the run prints it,
  // on plain paper or with `dataOnly` on the preprinted form.
  void print(int row, char selector = ' ', bool dataOnly = false) {
    const PrintForm& form = printForms()[row];
    ASSERT_NE(form.preparation, nullptr);
    lines.clear();
    scratch.startInstance(dataOnly);
    const FormRecord& t = records.taxpayer;
    scratch.setHeading(t.text(tpos::kSsn, tpos::kSsnWidth), t.text(tpos::kName, tpos::kNameWidth));
    interpreter.startInstance(storedLayout(form.layout), dataOnly, false);
    job.row = row;
    job.selector = selector;
    form.preparation(job);
  }
  void storeRecord(std::string_view code, std::vector<Amount> slots, std::string strings = "") {
    slots.resize(130, 0);
    store.records[recordKeyText(code)] = {slots, strings};
  }
  // A record as its screens leave it before it is computed: the typed amounts, and the
  // texts at their positions.
  static FormRecord typedRecord(const SlotValues& slots, const Texts& texts = {}) {
    FormRecord r(130, 769, true);
    for (auto [n, x] : slots) r.slots[n] = x;
    for (auto& [p, t] : texts) r.setText(p, t, static_cast<int>(t.size()));
    return r;
  }
  // Stores a computed record as the program stores it: under code, the sixth character of
  // the key the instance's selector (none for ' '), its text from position 1 over width
  // characters (all of it for 0) without trailing blanks.
  void storeComputed(std::string_view code, char selector, const FormRecord& r, int width = 0) {
    std::string key = recordKeyText(code);
    if (selector != ' ') key[5] = selector;
    std::string text(r.text(1, width == 0 ? r.stringSize() - 1 : width));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    store.records[key] = {r.slots, text};
  }
  // The couple of a joint return: both first names and the spouse's number beside the
  // name and number every return here starts with.
  void nameTheCouple() {
    FormRecord& t = records.taxpayer;
    t.setText(tpos::kNameLine1, "JOHN DOE", tpos::kNameLine1Width);
    t.setText(tpos::kNameLine2, "JANE DOE", tpos::kNameLine2Width);
    t.setText(tpos::kSpouseSsn, "444-55-6666", tpos::kSpouseSsnWidth);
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
  // The printed lines, each ended by a newline.
  std::string printed() const {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
  }
  // The character printed inside the brackets before `label` on its line, or '?'.
  char boxBefore(std::string_view label) const {
    std::string l = lineWith(label);
    size_t at = l.find(label);
    if (at == std::string::npos || at < 3) return '?';
    size_t box = l.rfind('[', at);
    return box == std::string::npos ? '?' : l[box + 1];
  }
  // The character printed inside the brackets that follow `label` on its line, or '?'.
  char boxAfter(std::string_view label) const {
    std::string l = lineWith(label);
    size_t at = l.find(label);
    if (at == std::string::npos) return '?';
    size_t box = l.find('[', at + label.size());
    return box == std::string::npos ? '?' : l[box + 1];
  }
  // The characters inside the brackets of the line holding label, in order.
  std::string marksOn(std::string_view label) const {
    std::string l = lineWith(label), marks;
    for (size_t i = l.find('['); i != std::string::npos; i = l.find('[', i + 1)) {
      marks += i + 1 < l.size() ? l[i + 1] : '?';
    }
    return marks;
  }
  // Compares text with the golden printout tests/print/golden/name. CORV92_UPDATE_SNAPS=1
  // (that value only) rewrites the printout instead, and the test reports itself skipped.
  static void expectGolden(std::string_view name, const std::string& text) {
    const std::string path =
        std::string(CORV_SOURCE_DIR) + "/tests/print/golden/" + std::string(name);
    const char* update = std::getenv("CORV92_UPDATE_SNAPS");
    if (update != nullptr && std::string_view(update) == "1") {
      testing::writeAll(path, text);
      GTEST_SKIP() << "rewrote the golden printout " << path << "; review the diff";
    }
    EXPECT_EQ(text, testing::readAll(path)) << "golden printout " << name;
  }

  PrintScratch scratch;
  FormRecord preparer{4, 176, false};
  PrintOutput output{con};
  LayoutInterpreter interpreter{output};
  PrintJob job{env, output, interpreter, scratch, preparer, {}, "01/15/93"};
  std::vector<std::string> lines;
};

}  // namespace corv
