// Every input field of every stored screen, edited with the entries a user gets wrong: a
// sign, letters, more digits than the field shows or than an amount holds, a code outside
// the field's list, a description longer than the field. Each is refused with its field's
// message, or stored as the field defines it, and nothing is written outside the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/catalogue_table.h"
#include "model/conversions.h"
#include "platform/headless_backend.h"
#include "platform/key_script.h"
#include "screens/field_entry.h"
#include "screens/screen_text.h"
#include "screens/stored_screens.h"

namespace corv {
namespace {

constexpr int kSlots = 200;
constexpr int kStringSize = 1000;
constexpr Amount kSentinel = 77;  // in the slots around a numeric field
constexpr char kSentinelChar = '#';

// One field of a screen edited through a key script, as the data-entry loop edits it but
// without a handler.
struct Rig {
  explicit Rig(const std::string& script)
      : backend(parseKeyScript(script), "/dev/null"), video(model, backend), input(video, backend) {
    video.init();
    input.initInput();
    record.slots.assign(record.slots.size(), kSentinel);
    record.setText(1, std::string(kStringSize, kSentinelChar), kStringSize);
  }
  EntryResult enter(const CurrentField& f) {
    FieldEntryContext ctx{
        video, input, &record, current,
        entry, error, {},      [this](const std::string& m) { messages.push_back(m); }};
    return enterField(ctx, f, kStandardExitKeys);
  }

  ScreenModel model;
  HeadlessBackend backend;
  Video video;
  Input input;
  FormRecord record{kSlots, kStringSize, true};
  CurrentField current;
  FieldEntryState entry;
  std::optional<std::string> error;
  std::vector<std::string> messages;
};

std::string typed(const std::string& text) {
  return "\"" + text + "\" ENTER ESC";
}

// As many nines as the field takes and an amount holds (nine digits), when their commas
// make them wider than the field; empty when they fit.
std::string tooManyDigits(const CurrentField& f) {
  int digits = std::min(f.width, 9);
  if (digits + (digits - 1) / 3 <= f.width) return {};
  return std::string(static_cast<size_t>(digits), '9');
}

struct Entry {
  std::string text;
  std::string message;  // empty: accepted
};

// What each kind of field must answer. Numeric fields take a sign; nines that need more
// room than the field has for their commas are too long, and more than nine digits never
// make an amount.
std::vector<Entry> badEntriesFor(const CurrentField& f) {
  const std::string invalid(kInvalidNumericValue);
  if (f.numeric) {
    // The line editor takes no more characters than the field is wide.
    std::vector<Entry> e;
    for (Entry x : {Entry{"A", invalid}, Entry{"ABC", invalid}, Entry{"12-3", invalid},
                    Entry{"--5", invalid}, Entry{"-5", ""}}) {
      if (static_cast<int>(x.text.size()) <= f.width) e.push_back(x);
    }
    if (f.decimals() == 0 && !tooManyDigits(f).empty()) {
      e.push_back({tooManyDigits(f), std::string(kNumberTooLong)});
    }
    if (f.width >= 10) e.push_back({std::string(10, '9'), invalid});
    return e;
  }
  switch (f.type) {
    case ftype::kYesNo:
      return {{"q", std::string(kMustBeYesNo)}, {"7", std::string(kMustBeYesNo)}};
    case ftype::kCheck:
      return {{"q", std::string(kMustBeCheck)}};
    case ftype::kPerson:
      return {{"q", std::string(kMustBePerson)}, {"1", std::string(kMustBePerson)}};
    case ftype::kDate:
      return {{"13/45/92", std::string(kInvalidDate)}, {"1/2", std::string(kInvalidDate)}};
    case ftype::kText:
      return {{std::string(static_cast<size_t>(f.width) + 5, 'W'), ""}};
    default:
      return {};
  }
}

TEST(ScreenFieldsInput, EveryInputFieldRefusesWhatItCannotHoldAndWritesOnlyItself) {
  for (int i = 0; i < kCatalogueSize; ++i) {
    const CatalogueRow& row = kCatalogueRows[i];
    const StoredScreen& stored = storedScreen(i);
    for (int n = 1; n <= row.fieldCount; ++n) {
      CurrentField f = decodeDescriptor(stored.fieldTable + (n - 1) * 5, n);
      if (!f.input) continue;
      for (const Entry& e : badEntriesFor(f)) {
        SCOPED_TRACE(std::string(row.name) + " field " + std::to_string(n) + " typed " + e.text);
        Rig rig(typed(e.text));
        EntryResult r = rig.enter(f);
        if (!e.message.empty()) {
          ASSERT_EQ(rig.messages, std::vector<std::string>{e.message});
          EXPECT_FALSE(r.changed);
        } else {
          EXPECT_TRUE(rig.messages.empty()) << rig.messages.front();
          EXPECT_TRUE(r.changed);
        }
        // Nothing outside the field changed: the neighbouring slots, or the text on both
        // sides of the field's positions.
        if (f.numeric) {
          if (f.slot > 0) {
            EXPECT_EQ(rig.record.slots[f.slot - 1], kSentinel);
          }
          EXPECT_EQ(rig.record.slots[f.slot + 1], kSentinel);
          if (e.message.empty()) {
            Amount expected = -5;
            for (int d = 0; d < f.decimals(); ++d) expected *= 10;
            EXPECT_EQ(rig.record.slots[f.slot], expected);
          }
        } else {
          if (f.slot > 1) {
            EXPECT_EQ(rig.record.at(f.slot - 1), kSentinelChar);
          }
          EXPECT_EQ(rig.record.at(f.slot + f.width), kSentinelChar);
          if (f.type == ftype::kText) {
            EXPECT_EQ(rig.record.text(f.slot, f.width), std::string(f.width, 'W'));
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace corv
