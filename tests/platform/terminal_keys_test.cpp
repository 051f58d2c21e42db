/*
 * Checks how KeyDecoder turns terminal bytes and ncurses key numbers into input events. Most cases
 * are rows of tables: decode() runs a row's bytes through a fresh decoder, flushes it to stand for
 * a pause in typing, and the events are compared as the compact text of describeEvents(). The
 * tests at the end drive the decoder directly, to mix key numbers with bytes, to look at its state
 * in the middle of a sequence, or to keep one decoder running through a long stream of noise.
 */
#include "platform/terminal_keys.h"

#include <gtest/gtest.h>

#define NCURSES_NOMACROS
#include <curses.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tests/platform/event_text.h"

namespace corv {
namespace {

// Bytes as they arrive when ncurses knows none of the sequences, then a pause.
std::string decode(std::string_view bytes) {
  CursesKeyMap keys;
  KeyDecoder decoder(keys);
  std::vector<InputEvent> out;
  decoder.feedBytes(bytes, out);
  // Settles what the decoder still holds: a lone ESC becomes the key K:001B only here, while an
  // unfinished "\x1b[1;5" is thrown away.
  decoder.flush(out);
  return describeEvents(out);
}

struct ByteCase {
  const char* name;
  // A view carries its own length, so a case may contain a NUL byte. It points into a string
  // literal, which lives as long as the program.
  std::string_view bytes;
  // Empty means that no event at all came out; even a kNone event would show, as "none".
  const char* expected;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ByteCase. Without it a failing case would be listed as a dump of the struct's raw bytes.
void PrintTo(const ByteCase& c, std::ostream* os) {
  *os << c.name;
}

class DecodeBytes : public ::testing::TestWithParam<ByteCase> {};

TEST_P(DecodeBytes, GivesTheProgramsCodes) {
  const ByteCase& c = GetParam();
  EXPECT_EQ(decode(c.bytes), c.expected) << c.name;
}

using namespace std::string_view_literals;

// Plain characters and control keys.
const ByteCase kCharacters[] = {
    {"printable", "aZ5~ ", "K:0061 K:005A K:0035 K:007E K:0020"},
    {"carriage return and line feed", "\r\n", "K:000A K:000A"},
    {"tab", "\t", "K:0009"},
    {"DEL is Backspace", "\x7f", "K:0008"},
    {"^H is Ctrl-Backspace", "\x08", "K:007F"},
    {"Ctrl-C", "\x03", "K:0003"},
    {"Ctrl-Space has no code", "\0a"sv, "K:0061"},
};
// The Ctrl-Space case needs its sv suffix: made from a plain literal, the view would stop at the
// NUL and be empty, and the "a" that shows the decoder carrying on would be lost.
INSTANTIATE_TEST_SUITE_P(Characters, DecodeBytes, ::testing::ValuesIn(kCharacters));

// ESC alone, ESC + letter, ESC + digit and the other ESC fallbacks.
const ByteCase kEscapes[] = {
    {"lone ESC", "\x1b", "K:001B"},
    {"two ESCs", "\x1b\x1b", "K:001B K:001B"},
    {"Alt-A",
     "\x1b"
     "a",
     "K:1E00"},
    {"Alt-F upper case",
     "\x1b"
     "F",
     "K:2100"},
    {"Alt-Z", "\x1bz", "K:2C00"},
    {"Alt-P is not a string", "\x1bP", "K:1900"},
    {"ESC 1 is F1",
     "\x1b"
     "1",
     "K:3B00"},
    {"ESC 9 is F9",
     "\x1b"
     "9",
     "K:4300"},
    {"ESC 0 is F10",
     "\x1b"
     "0",
     "K:4400"},
    {"Alt-Backspace is Ctrl-Backspace", "\x1b\x7f", "K:007F"},
    {"Alt-^H is Ctrl-Backspace", "\x1b\x08", "K:007F"},
    {"ESC O alone is Alt-O", "\x1bO", "K:1800"},
    {"Alt with a control key drops the Alt", "\x1b\t\x1b\r", "K:0009 K:000A"},
    {"Alt with punctuation is dropped", "\x1b-\x1b \x1b[", ""},
    {"Alt with a non-ASCII character is dropped", "\x1b\xc3\xa9x", "K:0078"},
};
// Some literals are split after "\x1b" because a hex escape takes in every hex digit that follows:
// "\x1ba" would be one oversized character, not ESC and "a". "\x1bO" and "\x1bP" also begin longer
// sequences in the terminal standards, yet with nothing after them they must come out as Alt-O and
// Alt-P.
INSTANTIATE_TEST_SUITE_P(Escapes, DecodeBytes, ::testing::ValuesIn(kEscapes));

// CSI and SS3 keys as xterm, tmux, rxvt and the Linux console send them.
const ByteCase kSequences[] = {
    {"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", "K:4800 K:5000 K:4D00 K:4B00"},
    {"application-mode arrows", "\x1bOA\x1bOD", "K:4800 K:4B00"},
    {"home and end", "\x1b[H\x1b[F\x1bOH\x1bOF", "K:4700 K:4F00 K:4700 K:4F00"},
    {"Ctrl-Home, Ctrl-End", "\x1b[1;5H\x1b[1;5F", "K:7700 K:7500"},
    {"Ctrl-Left, Ctrl-Right", "\x1b[1;5D\x1b[1;5C", "K:7300 K:7400"},
    {"old-style modifier", "\x1b[5D\x1bO5C", "K:7300 K:7400"},
    {"Shift keeps the cursor key", "\x1b[1;2D\x1b[3;2~", "K:4B00 K:5300"},
    {"Ctrl-Up has no code", "\x1b[1;5A", ""},
    {"Alt-Left has no code", "\x1b[1;3D", ""},
    {"VT220 editing keys", "\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~",
     "K:4700 K:5200 K:5300 K:4F00 K:4900 K:5100"},
    {"rxvt home and end", "\x1b[7~\x1b[8~", "K:4700 K:4F00"},
    {"Ctrl-PgUp, Ctrl-PgDn", "\x1b[5;5~\x1b[6;5~", "K:8400 K:7600"},
    {"rxvt Ctrl keys", "\x1b[5^\x1b[6^\x1b[7^\x1b[8^\x1bOd\x1bOc",
     "K:8400 K:7600 K:7700 K:7500 K:7300 K:7400"},
    {"F1-F4 as SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", "K:3B00 K:3C00 K:3D00 K:3E00"},
    {"F1-F5 as CSI ~", "\x1b[11~\x1b[15~", "K:3B00 K:3F00"},
    {"F6-F10", "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", "K:4000 K:4100 K:4200 K:4300 K:4400"},
    {"F11 and F12 have no code", "\x1b[23~\x1b[24~", ""},
    {"Shift-F5 and Ctrl-F1 have no code", "\x1b[15;2~\x1b[1;5P", ""},
    {"Linux console F1 and F5", "\x1b[[A\x1b[[E", "K:3B00 K:3F00"},
    {"Shift-Tab", "\x1b[Z", "K:0F00"},
    {"keypad + and -", "\x1bOk\x1bOm", "K:4E2B K:4A2D"},
    {"keypad enter", "\x1bOM", "K:000A"},
    {"application keypad digits", "\x1bOp\x1bOu\x1bOy\x1bOn\x1bOj\x1bOo",
     "K:0030 K:0035 K:0039 K:002E K:002A K:002F"},
    {"CSI u Ctrl-C", "\x1b[99;5u", "K:0003"},
    {"CSI u Ctrl-Backspace", "\x1b[127;5u", "K:007F"},
    {"CSI u Alt-A and Shift-Tab", "\x1b[97;3u\x1b[9;2u", "K:1E00 K:0F00"},
    {"modifyOtherKeys Ctrl-Backspace", "\x1b[27;5;127~", "K:007F"},
    {"a private-use key is dropped", "\x1b[57399u", ""},
};
// The modifier parameter is one more than a sum of Shift 1, Alt 2 and Ctrl 4, so 5 means Ctrl:
// "\x1b[1;5H" is Ctrl-Home. In the CSI u form the first number is the character, so "\x1b[99;5u"
// is "c" with Ctrl, which gives K:0003.
INSTANTIATE_TEST_SUITE_P(Sequences, DecodeBytes, ::testing::ValuesIn(kSequences));

// What no key sends, or no key the program knows, is swallowed whole; the decoder carries
// on with the next byte.
const ByteCase kSwallowed[] = {
    {"device attributes report", "\x1b[?1;2cx", "K:0078"},
    {"bracketed paste marks", "\x1b[200~ab\x1b[201~", "K:0061 K:0062"},
    {"OSC ended by BEL", "\x1b]11;rgb:0000/0000/0000\ax", "K:0078"},
    {"OSC ended by ST", "\x1b]0;title\x1b\\x", "K:0078"},
    {"OSC broken by a new sequence", "\x1b]0;tit\x1b[A", "K:4800"},
    {"intermediate bytes", "\x1b[2 qx", "K:0078"},
    {"overlong parameters", "\x1b[1111111111111111111111111111111111111111111;5Hx", "K:0078"},
    {"too many parameters", "\x1b[1;2;3;4;5;6Hx", "K:0078"},
    {"a control byte breaks a sequence", "\x1b[1;\x03", "K:0003"},
    {"an ESC breaks a sequence", "\x1b[1;5\x1bOP", "K:3B00"},
    {"a non-ASCII byte breaks a sequence", "\x1b[1\xc3\xa9", "K:0082"},
    {"cut short at the pause", "\x1b[1;5", ""},
    {"Linux console sequence of an unknown key", "\x1b[[Zx", "K:0078"},
};
// The trailing "x" in many cases shows where swallowing ends: one byte too many and K:0078 would
// be missing, one too few and extra keys would appear. A byte that breaks a sequence off is not
// lost with it: the \x03 in "\x1b[1;\x03" still arrives as K:0003.
INSTANTIATE_TEST_SUITE_P(Swallowed, DecodeBytes, ::testing::ValuesIn(kSwallowed));

// Mouse reports: only the left button's press and release count.
const ByteCase kMouse[] = {
    {"X10 press", "\x1b[M !!", "C:0,0"},
    {"X10 release", "\x1b[M#%#", "R:4,2"},
    {"X10 right button", "\x1b[M\"!!", ""},
    {"X10 wheel", "\x1b[M`!!", ""},
    {"X10 drag", "\x1b[M@!!", ""},
    {"X10 far corner", "\x1b[M \xff\xff", "C:222,222"},
    {"X10 coordinate below range", "\x1b[M  !", ""},
    {"X10 cut short", "\x1b[M !", ""},
    {"SGR press and release", "\x1b[<0;5;3M\x1b[<0;5;3m", "C:4,2 R:4,2"},
    {"SGR with Ctrl held", "\x1b[<16;1;1M", "C:0,0"},
    {"SGR right button, wheel, drag", "\x1b[<2;5;3M\x1b[<64;5;3M\x1b[<32;5;3M", ""},
    {"SGR zero coordinates", "\x1b[<0;0;0M", ""},
    {"SGR wrong parameter count", "\x1b[<0;5M", ""},
};
// X10 coordinates are sent as the byte 33 plus the zero-based position: "%" is 37 and "#" is 35,
// hence column 4, row 2, and 0xFF gives 222. SGR sends decimal numbers counted from 1, so 5;3 is
// also 4,2, and a final "m" marks the release. The decoder passes on positions outside the 80 x 25
// screen; the back end's own test expects those to be dropped.
INSTANTIATE_TEST_SUITE_P(Mouse, DecodeBytes, ::testing::ValuesIn(kMouse));

// Characters beyond ASCII: their code page 437 code where it has one above 127; never a
// control code, never garbage from invalid UTF-8.
const ByteCase kUtf8[] = {
    {"e acute", "\xc3\xa9", "K:0082"},
    {"pound and one half", "\xc2\xa3\xc2\xbd", "K:009C K:00AB"},
    {"box drawing", "\xe2\x95\x94", "K:00C9"},
    {"smiley would be Ctrl-A", "\xe2\x98\xba", ""},
    {"house would be Ctrl-Backspace", "\xe2\x8c\x82", ""},
    {"euro has no code", "\xe2\x82\xac", ""},
    {"four-byte character", "\xf0\x9f\x98\x80", ""},
    {"invalid bytes", "\xff\xfe\xc0\xaf", ""},
    {"overlong form", "\xe0\x80\xaf", ""},
    {"surrogate", "\xed\xa0\x80", ""},
    {"beyond U+10FFFF", "\xf4\x90\x80\x80", ""},
    {"stray continuation byte",
     "\x80"
     "a",
     "K:0061"},
    {"broken character",
     "\xc3"
     "a\xe2\x95"
     "b",
     "K:0061 K:0062"},
    {"broken by a new lead byte", "\xc3\xc3\xa9", "K:0082"},
    {"cut short at the pause", "\xe2\x95", ""},
};
// Code page 437 puts the smiley at 1 and the house at 127, which the program would read as Ctrl-A
// and Ctrl-Backspace, so both are dropped. The overlong E0 80 AF would otherwise decode to "/",
// and F4 90 80 80 to U+110000, one past the last code point.
INSTANTIATE_TEST_SUITE_P(Utf8, DecodeBytes, ::testing::ValuesIn(kUtf8));

// ncurses' own key numbers, mixed with bytes.
TEST(KeyDecoderTest, CursesKeyNumbers) {
  CursesKeyMap keys;
  // These three numbers lie above KEY_MAX (511), clear of the key numbers that curses.h defines.
  constexpr int kCtrlHomeNumber = 600;
  constexpr int kKeypadSevenNumber = 601;
  constexpr int kF11Number = 602;
  keys.add(kCtrlHomeNumber, key::kCtrlHome);
  // Registered by its bytes rather than by a code: the number 601 is read as "\x1bOw", which the
  // decoder knows as the keypad's 7, K:0037. F11 is added the same way, but its sequence has no
  // code and so gives no event.
  keys.addSequence(kKeypadSevenNumber, "\x1bOw");
  keys.addSequence(kF11Number, "\x1b[23~");
  struct Case {
    const char* name;
    std::vector<int> values;
    const char* expected;
  };
  // A key number ends whatever was unfinished. After ESC [ 1 the partial sequence is dropped and
  // KEY_UP still counts, but straight after a lone ESC the number is taken as Alt plus that key
  // and both vanish, except for Backspace, which becomes Ctrl-Backspace.
  const Case cases[] = {
      {"function keys", {KEY_F(1), KEY_F(10)}, "K:3B00 K:4400"},
      {"F11 has no code", {KEY_F(11)}, ""},
      {"cursor keys", {KEY_UP, KEY_LEFT, KEY_HOME, KEY_NPAGE}, "K:4800 K:4B00 K:4700 K:5100"},
      {"editing keys", {KEY_IC, KEY_DC, KEY_BACKSPACE}, "K:5200 K:5300 K:0008"},
      {"Shift-Tab and keypad Enter", {KEY_BTAB, KEY_ENTER}, "K:0F00 K:000A"},
      {"shifted keys are the plain keys", {KEY_SLEFT, KEY_SHOME, KEY_SDC}, "K:4B00 K:4700 K:5300"},
      {"a number added at run time", {kCtrlHomeNumber}, "K:7700"},
      {"a key read by its sequence", {kKeypadSevenNumber}, "K:0037"},
      {"an unknown key by its sequence", {kF11Number}, ""},
      {"a number the map does not know", {KEY_MAX + 900}, ""},
      {"ESC + Backspace key", {0x1b, KEY_BACKSPACE}, "K:007F"},
      {"Alt with a decoded key is dropped", {0x1b, KEY_UP, 'a'}, "K:0061"},
      {"a key breaks off a partial sequence", {0x1b, '[', '1', KEY_UP}, "K:4800"},
      {"a key breaks off a partial character", {0xc3, KEY_DOWN}, "K:5000"},
      {"the Break key", {KEY_BREAK}, "B"},
  };
  for (const auto& c : cases) {
    // A new decoder for each case, so that nothing left unfinished by one can change the next; the
    // key map is shared.
    KeyDecoder decoder(keys);
    std::vector<InputEvent> out;
    for (int v : c.values) decoder.feed(v, out);
    decoder.flush(out);
    EXPECT_EQ(describeEvents(out), c.expected) << c.name;
  }
}

// The back end waits for the rest of a sequence only where ncurses has not already waited
// the escape delay.
TEST(KeyDecoderTest, WaitsForTheRestOnlyWhereNcursesDidNot) {
  struct Case {
    std::string_view bytes;
    bool pending;
    bool awaitingMore;
  };
  // A lone ESC or "\x1bO" may already be a whole key, so it is pending without a reason to wait
  // longer. From "\x1b[" or "\x1bO1;" on, only further bytes can complete the sequence, and both
  // answers are true.
  const Case cases[] = {
      {"", false, false},       {"a", false, false},      {"\x1b", true, false},
      {"\x1bO", true, false},   {"\x1bO1;", true, true},  {"\x1b[", true, true},
      {"\x1b[1;5", true, true}, {"\x1b[M!", true, true},  {"\x1b]0;t", true, true},
      {"\xe2\x95", true, true}, {"\x1b[A", false, false},
  };
  CursesKeyMap keys;
  for (const auto& c : cases) {
    KeyDecoder decoder(keys);
    std::vector<InputEvent> out;
    // No flush here: it would settle the partial input whose state is being examined.
    decoder.feedBytes(c.bytes, out);
    EXPECT_EQ(decoder.pending(), c.pending) << testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(decoder.awaitingMore(), c.awaitingMore)
        << testing::PrintToString(std::string(c.bytes));
  }
}

// The sequences the back end teaches ncurses mean the same to the decoder on its own, so a
// terminal reads the same with or without them.
TEST(KeyDecoderTest, FallbackSequencesAgreeWithTheDecoder) {
  for (const auto& f : fallbackSequences()) {
    char expected[16];
    std::snprintf(expected, sizeof expected, "K:%04X", f.code);
    // decode() uses an empty key map, so this tests the decoder's own reading of the bytes and not
    // a number taught to ncurses.
    EXPECT_EQ(decode(f.sequence), expected) << testing::PrintToString(std::string(f.sequence));
  }
}

// Line noise never crashes the decoder, never yields code 0, and leaves it ready for the
// next key.
TEST(KeyDecoderTest, SurvivesLineNoise) {
  CursesKeyMap keys;
  KeyDecoder decoder(keys);
  std::vector<InputEvent> out;
  // A fixed seed and unsigned arithmetic, which wraps modulo 2^32, give the same noise on every
  // run, so a failure can be repeated.
  uint32_t seed = 12345;
  for (int i = 0; i < 200000; ++i) {
    seed = seed * 1103515245u + 12345u;
    // Mostly ESC, '[', digits and ';' so that long sequences form.
    static constexpr char kAlphabet[] = "\x1b[O;<0123456789MmA~\x07\x80\xc3\xe2\xff";
    // Taken from the upper bits, because the low bits of a generator of this kind repeat after
    // short periods.
    int pick = (seed >> 16) % 24;
    int value = pick < static_cast<int>(sizeof kAlphabet - 1)
                    ? static_cast<uint8_t>(kAlphabet[pick])
                    : static_cast<int>((seed >> 8) & 0xFF);
    // One decoder takes the whole stream with no flush in between, so each value meets whatever
    // state the earlier ones left.
    decoder.feed(value, out);
  }
  // Without this an unfinished sequence at the end of the noise could swallow the "x" typed below.
  decoder.flush(out);
  for (const auto& ev : out) {
    // The noise can also form mouse reports, and describeEvents() reads a column and row from
    // those, not a code.
    if (ev.kind == InputEvent::Kind::kKey) {
      EXPECT_NE(ev.code, key::kNone);
    }
  }
  out.clear();
  decoder.feedBytes("x", out);
  EXPECT_EQ(describeEvents(out), "K:0078");
}

}  // namespace
}  // namespace corv
