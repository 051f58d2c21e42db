#include "setup/printer_setup.h"

#include "print/printer_types.h"
#include "setup/setup_screen.h"

namespace corv {

namespace {

char yesNo(bool on) {
  return on ? 'Y' : 'N';
}

char paperHandlingCode(const Options& o) {
  if (o.pauseForEachForm) return '1';
  if (o.formFeedBeforeEachForm) return '2';
  return '3';
}

// Options into the screen record.
void copyIn(SetupEnv& env) {
  Options& o = env.options;
  FormRecord& r = *env.ctx.record;
  r.at(prsu::kPort) = o.printerPort;
  r.at(prsu::kPaperHandling) = paperHandlingCode(o);
  r.at(prsu::kUnderline) = yesNo(o.underlineAlternateLines != 0);
  r.at(prsu::kBold) = yesNo(o.boldData != 0);
  r.at(prsu::kGraphicAvailable) = yesNo(o.graphicMode != static_cast<uint16_t>(GraphicMode::kNone));
  PrinterBlock block = o.printerBlock();
  for (size_t i = 0; i < block.size(); ++i) {
    r.at(prsu::kPrinterBlock + static_cast<int>(i)) = static_cast<char>(block[i]);
  }
  o.printerSetupMark = 0;
}

// The screen record back into the options.
void copyOut(SetupEnv& env) {
  Options& o = env.options;
  const FormRecord& r = *env.ctx.record;
  switch (r.at(prsu::kPaperHandling)) {
    case '1':
      o.setPaperHandling(PaperHandling::kPauseForEachForm);
      break;
    case '2':
      o.setPaperHandling(PaperHandling::kFormFeedBefore);
      break;
    default:
      o.setPaperHandling(PaperHandling::kFormFeedAfter);
      break;
  }
  o.underlineAlternateLines = r.at(prsu::kUnderline) == 'Y';
  o.boldData = r.at(prsu::kBold) == 'Y';
  PrinterBlock block;
  for (size_t i = 0; i < block.size(); ++i) {
    block[i] = static_cast<uint8_t>(r.at(prsu::kPrinterBlock + static_cast<int>(i)));
  }
  o.setPrinterBlock(block);
  o.printerPort = r.at(prsu::kPort);
}

void validate(SetupEnv& env) {
  ScreenContext& c = env.ctx;
  const std::string& text = c.fieldEntry.displayText;
  switch (c.current.notify) {
    case prsu::kNotifyControlCode:
      if (!decodeControlCodes(text)) {
        c.errorMessage = std::string(kInvalidCommandSequence);
        return;
      }
      c.record->setText(prsu::kPrinterName, kCustomPrinterName, prsu::kPrinterNameWidth);
      // The renamed printer shows at once; the field being entered is drawn by the entry.
      redrawOtherFields(env, printerSetupEvents);
      return;
    case prsu::kNotifyOneTwoThree:
      if (text.empty() || text[0] < '1' || text[0] > '3') {
        c.errorMessage = std::string(kMustBeOneTwoThree);
      }
      return;
    default:
      return;
  }
}

}  // namespace

Answer printerSetupEvents(SetupEnv& env, SetupEvent event) {
  switch (event) {
    case setupev::kStart:
      copyIn(env);
      return Answer::kYes;
    case setupev::kValidate:
      validate(env);
      return Answer::kYes;
    case setupev::kStore:
      copyOut(env);
      return Answer::kYes;
    case setupev::kDrawField:
      drawSetupField(env, env.ctx.current.number, printerSetupEvents);
      return Answer::kYes;
    case setupev::kReadField:
      env.lastRead = readSetupField(env, env.ctx.current, printerSetupEvents);
      return Answer::kYes;
    default:
      return Answer::kYes;
  }
}

Answer printerSetup(SetupEnv& env, Event event) {
  if (event != ev::kEnter) return Answer::kYes;
  bindSetupScreen(env, env.screenRecord);
  env.screenRecord.clear();
  setupScreenLoop(env, printerSetupEvents, true);
  return Answer::kYes;
}

}  // namespace corv
