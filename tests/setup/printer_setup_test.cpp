#include "setup/printer_setup.h"

#include <gtest/gtest.h>

#include "print/printer_types.h"
#include "setup/setup_screen.h"
#include "tests/setup/setup_fixture.h"

namespace corv {
namespace {

template <size_t N>
std::string text(const std::array<char, N>& a) {
  return std::string(a.data(), N);
}

std::string padded(std::string_view s, size_t width) {
  std::string out(s);
  out.resize(width, ' ');
  return out;
}

std::string repeat(std::string_view token, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) (s += token) += ' ';
  return s;
}

TEST(PrinterSetupTest, ChosenPrinterTypeReplacesCodesNameAndGraphicMode) {
  // Generic and Brother have no graphic output, the LaserJet has.
  for (int index : {0, 1, 8}) {
    const PrinterType& type = printerTypes()[index];
    SCOPED_TRACE(std::string(type.name));
    SetupFixture f("PRSU", "F2 " + repeat("DOWN", index) + "ENTER PGDN");
    ASSERT_TRUE(f.run(printerSetup));
    bool graphic = type.graphicMode != GraphicMode::kNone;
    EXPECT_EQ(f.screenRecord.at(prsu::kGraphicAvailable), graphic ? 'Y' : 'N');
    EXPECT_EQ(f.row(15)[61], graphic ? 'Y' : 'N');
    EXPECT_NE(f.row(17).find(type.name), std::string::npos);

    Options saved = loadOptions(f.dir.path());
    EXPECT_EQ(text(saved.printerName), padded(type.name, 40));
    EXPECT_EQ(text(saved.underlineOn), padded(type.underlineOn, 15));
    EXPECT_EQ(text(saved.underlineOff), padded(type.underlineOff, 15));
    EXPECT_EQ(text(saved.boldOn), padded(type.boldOn, 15));
    EXPECT_EQ(text(saved.boldOff), padded(type.boldOff, 15));
    EXPECT_EQ(saved.graphicMode, static_cast<uint16_t>(type.graphicMode));
    // The rest of the block is untouched.
    EXPECT_EQ(text(saved.formatMark), "1040-1.0");
    EXPECT_EQ(saved.orderCode, defaultOptions().orderCode);
  }
}

TEST(PrinterSetupTest, PrinterTypeListEscapeChangesNothing) {
  SetupFixture f("PRSU", "F2 DOWN ESC PGDN");
  std::filesystem::remove(f.optionsPath());
  ASSERT_TRUE(f.run(printerSetup));
  EXPECT_FALSE(std::filesystem::exists(f.optionsPath()));
}

TEST(PrinterSetupTest, TypedControlCodeIsStoredAndRenamesThePrinter) {
  SetupFixture f("PRSU2", R"("^[&k2S" ENTER "^" ENTER SNAP ESC "^#^m" ENTER PGDN)");
  ASSERT_TRUE(f.run(printerSetup));
  EXPECT_NE(f.snaps().find(std::string(kInvalidCommandSequence)), std::string::npos);
  Options saved = loadOptions(f.dir.path());
  EXPECT_EQ(text(saved.underlineOn), padded("^[&k2S", 15));
  EXPECT_EQ(text(saved.underlineOff), padded("^#^m", 15));
  EXPECT_EQ(text(saved.printerName), padded(kCustomPrinterName, 40));

  std::optional<ControlCode> on = decodeControlCodes(text(saved.underlineOn));
  ASSERT_TRUE(on);
  EXPECT_EQ(on->view(), "\x1b&k2S");
  std::optional<ControlCode> off = decodeControlCodes(text(saved.underlineOff));
  ASSERT_TRUE(off);
  EXPECT_EQ(off->view(), " \r");
  // The codes not typed keep the chosen type's.
  EXPECT_EQ(saved.boldOn, defaultOptions().boldOn);
  EXPECT_EQ(saved.graphicMode, defaultOptions().graphicMode);
}

TEST(PrinterSetupTest, PortPaperHandlingUnderlineAndBoldAreCopiedBack) {
  struct Case {
    const char* paper;
    uint8_t pause, formFeedBefore;
  } cases[] = {{"1", 1, 0}, {"2", 0, 1}, {"3", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paper);
    SetupFixture f("PRSU", std::string(R"("4" ENTER SNAP ESC "2" ENTER "0" ENTER SNAP ESC ")") +
                               c.paper + R"(" ENTER "y" ENTER "n" ENTER PGDN)");
    f.options.printerSetupMark = 1;
    ASSERT_TRUE(f.run(printerSetup));
    EXPECT_EQ(f.options.printerSetupMark, 0);
    std::string snaps = f.snaps();
    size_t first = snaps.find(std::string(kMustBeOneTwoThree));
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(snaps.find(std::string(kMustBeOneTwoThree), first + 1), std::string::npos);

    Options saved = loadOptions(f.dir.path());
    EXPECT_EQ(saved.printerPort, '2');
    EXPECT_EQ(saved.pauseForEachForm, c.pause);
    EXPECT_EQ(saved.formFeedBeforeEachForm, c.formFeedBefore);
    EXPECT_EQ(saved.underlineAlternateLines, 1);
    EXPECT_EQ(saved.boldData, 0);
    EXPECT_EQ(f.selectionsEnded, 0);
  }
}

TEST(PrinterSetupTest, SettingsTypedBeforeChoosingATypeAreKept) {
  SetupFixture f("PRSU", R"("3" ENTER "2" ENTER F2 ENTER PGDN)");
  ASSERT_TRUE(f.run(printerSetup));
  Options saved = loadOptions(f.dir.path());
  EXPECT_EQ(saved.printerPort, '3');
  EXPECT_EQ(saved.formFeedBeforeEachForm, 1);
  EXPECT_EQ(text(saved.printerName), padded(printerTypes()[0].name, 40));
}

TEST(PrinterSetupTest, LeavingWithoutAChangeDoesNotWriteTheOptions) {
  // F9 is refused by the stand-in: the screen stays and the loop goes on.
  SetupFixture f("PRSU", R"(TAB DOWN ESC "x" ESC F9 PGUP)");
  std::filesystem::remove(f.optionsPath());
  ASSERT_TRUE(f.run(printerSetup));
  EXPECT_EQ(f.leaveKeys, (std::vector<KeyCode>{key::kF9, key::kPageUp}));
  EXPECT_FALSE(std::filesystem::exists(f.optionsPath()));
}

}  // namespace
}  // namespace corv
