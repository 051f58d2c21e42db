#include "forms/taxpayer.h"

#include <gtest/gtest.h>

#include "forms_fixture.h"

namespace corv {
namespace {

class TaxpayerTest : public ::testing::Test, public FormsFixture {
 protected:
  void SetUp() override {
    env.getPreparer = [this](int number, std::string* name) {
      ++lookups;
      if (number == 0) return true;
      if (number != 3) return false;
      *name = "PAT PREPARER";
      return true;
    };
    taxpayerHandler(env, *env.ctx.record, ev::kEnter);
    store.getRec(records.taxpayer, kTaxpayerRecordCode);
  }
  // Offers an entry of a notify field as the field entry does before storing it.
  void accept(int notify, std::string text, Amount amount = 0) {
    field.notify = notify;
    entry.displayText = std::move(text);
    entry.enteredAmount = amount;
    env.field = &field;
    env.entry = &entry;
    ctx.errorMessage.reset();
    taxpayerHandler(env, *env.ctx.record, ev::kAccepted);
  }
  void fillRequired() {
    FormRecord& t = env.taxpayer();
    t.at(tpos::kFilingStatus) = '1';
    t.setText(tpos::kName, "DOE JOHN", tpos::kNameWidth);
    t.setText(tpos::kSsn, "123-45-6789", tpos::kSsnWidth);
    t.setText(tpos::kNameLine1, "JOHN DOE", tpos::kNameLine1Width);
  }

  CurrentField field;
  FieldEntryState entry;
  int lookups = 0;
};

TEST_F(TaxpayerTest, EnteringBindsTheTaxpayerRecord) {
  EXPECT_EQ(taxpayerHandler(env, *env.ctx.record, ev::kEnter), Answer::kTaxpayerScreen);
  EXPECT_EQ(ctx.record, &records.taxpayer);
  EXPECT_EQ(env.state.preparerNumber, 0);
}

TEST_F(TaxpayerTest, FilingStatusMustBeOneThruFive) {
  for (char c : std::string("12345")) {
    accept(tpi::kNotifyFilingStatus, std::string(1, c));
    EXPECT_FALSE(ctx.errorMessage) << c;
  }
  for (const char* text : {"0", "6", "A", " ", ""}) {
    accept(tpi::kNotifyFilingStatus, text);
    EXPECT_EQ(ctx.errorMessage.value_or(""), "MUST BE 1 THRU 5") << '"' << text << '"';
  }
}

TEST_F(TaxpayerTest, PreparerNumberIsCheckedAgainstThePreparerFile) {
  const std::pair<Amount, const char*> cases[] = {
      {0, nullptr},
      {3, nullptr},
      {5, "PREPARER NOT FOUND"},
      {21, "PREPARER NUMBER OUT OF RANGE"},
      {-1, "PREPARER NUMBER OUT OF RANGE"},
  };
  for (auto [number, message] : cases) {
    accept(tpi::kNotifyPreparer, "", number);
    if (message) {
      EXPECT_EQ(ctx.errorMessage.value_or(""), message) << number;
    } else {
      EXPECT_FALSE(ctx.errorMessage) << number;
    }
  }
  accept(tpi::kNotifyPreparer, "", 3);
  EXPECT_EQ(env.state.preparerNumber, 3);
  EXPECT_EQ(env.state.preparerName, "PAT PREPARER");
}

TEST_F(TaxpayerTest, PreparerNameKeptCurrentForTheField) {
  field.notify = tpi::kNotifyPreparer;
  field.column = 40;
  field.row = 20;
  env.field = &field;
  env.T(tslot::kPreparer) = 3;
  EXPECT_EQ(taxpayerHandler(env, *env.ctx.record, ev::kShowField),
            Answer::kYes);  // the field itself is drawn normally
  EXPECT_EQ(env.state.preparerName, "PAT PREPARER");
  int before = lookups;
  taxpayerHandler(env, *env.ctx.record, ev::kShowField);
  EXPECT_EQ(lookups, before);  // the current preparer is not read again
  env.T(tslot::kPreparer) = 0;
  taxpayerHandler(env, *env.ctx.record, ev::kShowField);
  EXPECT_EQ(env.state.preparerName, "");
}

TEST_F(TaxpayerTest, LeavingNeedsAStatusAndTheNames) {
  struct Case {
    char status;
    int blankPosition;  // 0: all filled
    int width;
    const char* message;
    int cursor;
  };
  const Case cases[] = {
      {'1', 0, 0, nullptr, 0},
      {' ', 0, 0, "MUST BE 1 THRU 5", tpi::kFilingStatusField},
      {'1', tpos::kName, tpos::kNameWidth, "FIELD MAY NOT BE BLANK", tpi::kNameField},
      {'1', tpos::kSsn, tpos::kSsnWidth, "FIELD MAY NOT BE BLANK", tpi::kSsnField},
      {'1', tpos::kNameLine1, tpos::kNameLine1Width, "FIELD MAY NOT BE BLANK",
       tpi::kNameLine1Field},
      // The spouse's number and second name line only on a joint return.
      {'2', tpos::kSpouseSsn, tpos::kSpouseSsnWidth, "FIELD MAY NOT BE BLANK",
       tpi::kSpouseSsnField},
      {'2', tpos::kNameLine2, tpos::kNameLine2Width, "FIELD MAY NOT BE BLANK",
       tpi::kNameLine2Field},
      {'3', tpos::kSpouseSsn, tpos::kSpouseSsnWidth, nullptr, 0},
  };
  for (const Case& c : cases) {
    fillRequired();
    FormRecord& t = env.taxpayer();
    t.setText(tpos::kSpouseSsn, "987-65-4321", tpos::kSpouseSsnWidth);
    t.setText(tpos::kNameLine2, "JANE DOE", tpos::kNameLine2Width);
    t.at(tpos::kFilingStatus) = c.status;
    if (c.blankPosition) t.setText(c.blankPosition, std::string(c.width, ' '), c.width);
    ctx.errorMessage.reset();
    ctx.cursorField = 1;
    Answer answer = taxpayerHandler(env, *env.ctx.record, ev::kMayLeave);
    EXPECT_EQ(answer, c.message ? Answer::kNo : Answer::kYes) << c.status << " " << c.blankPosition;
    if (c.message) {
      EXPECT_EQ(ctx.errorMessage.value_or(""), c.message) << c.blankPosition;
      EXPECT_EQ(ctx.cursorField, c.cursor) << c.blankPosition;
    }
  }
}

TEST_F(TaxpayerTest, StatusDigitGivesTheDerivedStatus) {
  struct Case {
    char digit;
    Amount slot;
    int index;
    bool joint, separate;
  };
  const Case cases[] = {{'1', 1, 0, false, false}, {'2', 2, 1, true, false},
                        {'3', 3, 2, false, true},  {'5', 5, 4, false, false},
                        {' ', 0, 0, false, false}, {'9', 0, 0, false, false}};
  for (const Case& c : cases) {
    setStatus(c.digit);
    EXPECT_EQ(env.T(tslot::kFilingStatus), c.slot) << c.digit;
    EXPECT_EQ(env.state.filing.index, c.index) << c.digit;
    EXPECT_EQ(env.state.filing.joint, c.joint) << c.digit;
    EXPECT_EQ(env.state.filing.separate, c.separate) << c.digit;
  }
}

TEST_F(TaxpayerTest, SavingWritesTheTaxpayerRecordItself) {
  fillRequired();
  records.taxpayer.modified = true;
  EXPECT_EQ(taxpayerHandler(env, *env.ctx.record, ev::kSaveWanted),
            Answer::kNo);  // no generic write
  ASSERT_NE(stored("0010"), nullptr);
  EXPECT_EQ(records.taxpayer.at(tpos::kCalcMark), 'C');
  EXPECT_EQ(stored("0010")->strings.substr(tpos::kName - 1, 8), "DOE JOHN");
  EXPECT_FALSE(TaxpayerChanged(env));
}

TEST_F(TaxpayerTest, ANewReturnLeftEmptyIsClosed) {
  bool closed = false;
  env.closeReturn = [&closed] { closed = true; };
  records.taxpayer.slots[tslot::kAgi] = 5;  // not typed: the record is not modified
  EXPECT_EQ(taxpayerHandler(env, *env.ctx.record, ev::kSaveWanted), Answer::kNo);
  EXPECT_TRUE(closed);
  EXPECT_EQ(records.taxpayer.slots[tslot::kAgi], 0);
  EXPECT_EQ(stored("0010"), nullptr);
}

TEST_F(TaxpayerTest, AStoredReturnLeftUnchangedIsNotWritten) {
  store.records[recordKeyText("0010")] = {std::vector<Amount>(310, 0), "         1"};
  store.getRec(records.taxpayer, "0010");
  bool closed = false;
  env.closeReturn = [&closed] { closed = true; };
  records.taxpayer.setText(tpos::kName, "CHANGED", tpos::kNameWidth);
  EXPECT_EQ(taxpayerHandler(env, *env.ctx.record, ev::kSaveWanted), Answer::kNo);
  EXPECT_FALSE(closed);
  EXPECT_EQ(stored("0010")->strings, "         1");
}

TEST_F(TaxpayerTest, EraseDeletesTheWholeReturn) {
  fillRequired();
  int deleted = 0;
  env.deleteReturn = [&] {
    ++deleted;
    env.store = nullptr;
  };
  EXPECT_EQ(taxpayerHandler(env, *env.ctx.record, ev::kErase), Answer::kNo);
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(records.taxpayer.text(tpos::kName, 8), "        ");
  taxpayerHandler(env, *env.ctx.record, ev::kErase);  // with no return open nothing is deleted
  EXPECT_EQ(deleted, 1);
}

class TaxpayerRecordTest : public ::testing::Test, public FormsFixture {};

TEST_F(TaxpayerRecordTest, LoadMarksAReturnNeverCalculated) {
  EXPECT_EQ(records.taxpayer.at(tpos::kCalcMark), 'C');
  std::string text(tpos::kCalculated, ' ');
  text[tpos::kFilingStatus - 1] = '4';
  text[tpos::kCalculated - 1] = '1';
  store.records[recordKeyText("0010")] = {std::vector<Amount>(310, 0), text};
  LoadTaxpayer(env);
  EXPECT_EQ(records.taxpayer.at(tpos::kCalcMark), ' ');
  EXPECT_EQ(env.T(tslot::kFilingStatus), 4);
  // The derived slot differs from what was stored, so the record is written back.
  EXPECT_TRUE(TaxpayerChanged(env));
}

TEST_F(TaxpayerRecordTest, SaveIfChangedWatchesCarrySlotsAndStatusCharacters) {
  struct Case {
    int slot;      // -1: none
    int position;  // 0: none
    bool written;
  };
  const Case cases[] = {
      {tslot::kAgi, 0, true},       {tslot::kLastTracked, 0, true},
      {tslot::kPreparer, 0, false},  // entries are written by their own screen
      {-1, tpos::kCalcMark, true},  {-1, tpos::kLastTracked, true},
      {-1, tpos::kName, false},
  };
  for (const Case& c : cases) {
    ClearTaxpayer(env);
    store.records.clear();
    if (c.slot >= 0) records.taxpayer.slots[c.slot] = 7;
    if (c.position) records.taxpayer.at(c.position) = 'X';
    EXPECT_EQ(SaveTaxpayerIfChanged(env), c.written) << c.slot << " " << c.position;
    EXPECT_EQ(stored("0010") != nullptr, c.written) << c.slot << " " << c.position;
    EXPECT_FALSE(SaveTaxpayerIfChanged(env));  // written once only
  }
}

}  // namespace
}  // namespace corv
