#include "runtime/terminal/KeyDecoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "runtime/core/CodePage437.h"

namespace vorn {
namespace {

// Events as short readable words: 'a' or #13 for characters, x72 for an
// extended key (with +shift +ctrl +alt), and so on.
std::string describe(const KeyEvent& e) {
  using Kind = KeyEvent::Kind;
  switch (e.kind) {
    case Kind::character:
      return e.ch > 0x20 && e.ch < 0x7F ? std::string("'") + char(e.ch) + "'" : "#" + std::to_string(e.ch);
    case Kind::extended:
      return "x" + std::to_string(e.scan) + (e.shift ? "+shift" : "") + (e.ctrl ? "+ctrl" : "") + (e.alt ? "+alt" : "");
    case Kind::paste: {
      std::size_t omitted = 0;
      std::string text = cp437::fromUtf8Pasted(e.utf8, omitted);
      return "paste[" + text + "]" + (omitted ? "-" + std::to_string(omitted) : "");
    }
    case Kind::mouse: {
      const char* what[] = {"press", "release", "drag", "wheelUp", "wheelDown"};
      return std::string("mouse ") + what[static_cast<int>(e.mouse)] + " b" + std::to_string(e.button) + " " +
             std::to_string(e.row) + "," + std::to_string(e.col);
    }
    case Kind::unmappable: return "unmappable";
    case Kind::signal: return "signal";
    case Kind::inputClosed: return "closed";
  }
  return "?";
}

std::vector<std::string> drain(KeyDecoder& decoder) {
  std::vector<std::string> events;
  while (auto e = decoder.next()) events.push_back(describe(*e));
  return events;
}

// All of `bytes` at once, then what is left taken as it stands.
std::vector<std::string> decode(std::string_view bytes) {
  KeyDecoder decoder;
  decoder.feed(bytes);
  std::vector<std::string> events = drain(decoder);
  decoder.flushIncomplete();
  for (auto& e : drain(decoder)) events.push_back(e);
  return events;
}

std::string repeated(std::string_view piece, int count) {
  std::string all;
  for (int i = 0; i < count; ++i) all += piece;
  return all;
}

using Events = std::vector<std::string>;
struct Case {
  std::string bytes;
  Events events;
};

const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      // plain bytes
      {"a", {"'a'"}}, {"\r", {"#13"}}, {"\n", {"#13"}}, {"\x7f", {"#8"}}, {"\b", {"#8"}}, {"\t", {"#9"}},
      {"\x03", {"#3"}}, {"\x1a", {"#26"}}, {"\x13\x11", {"#19", "#17"}},
      // xterm cursor keys, CSI and SS3
      {"\x1b[A", {"x72"}}, {"\x1b[B", {"x80"}}, {"\x1b[C", {"x77"}}, {"\x1b[D", {"x75"}},
      {"\x1b[H", {"x71"}}, {"\x1b[F", {"x79"}}, {"\x1bOA", {"x72"}}, {"\x1bOD", {"x75"}},
      {"\x1bOH", {"x71"}}, {"\x1bOF", {"x79"}},
      // editing keys in every numbering
      {"\x1b[1~", {"x71"}}, {"\x1b[2~", {"x82"}}, {"\x1b[3~", {"x83"}}, {"\x1b[4~", {"x79"}},
      {"\x1b[5~", {"x73"}}, {"\x1b[6~", {"x81"}}, {"\x1b[7~", {"x71"}}, {"\x1b[8~", {"x79"}},
      // function keys
      {"\x1bOP", {"x59"}}, {"\x1bOQ", {"x60"}}, {"\x1bOR", {"x61"}}, {"\x1bOS", {"x62"}},
      {"\x1b[11~", {"x59"}}, {"\x1b[12~", {"x60"}}, {"\x1b[13~", {"x61"}}, {"\x1b[14~", {"x62"}},
      {"\x1b[15~", {"x63"}}, {"\x1b[17~", {"x64"}}, {"\x1b[18~", {"x65"}}, {"\x1b[19~", {"x66"}},
      {"\x1b[20~", {"x67"}}, {"\x1b[21~", {"x68"}}, {"\x1b[23~", {"x133"}}, {"\x1b[24~", {"x134"}},
      {"\x1b[[A", {"x59"}}, {"\x1b[[C", {"x61"}}, {"\x1b[[E", {"x63"}},
      // xterm modifiers
      {"\x1b[1;5D", {"x115+ctrl"}}, {"\x1b[1;5C", {"x116+ctrl"}}, {"\x1b[1;5A", {"x141+ctrl"}},
      {"\x1b[1;5B", {"x145+ctrl"}}, {"\x1b[1;5H", {"x119+ctrl"}}, {"\x1b[1;5F", {"x117+ctrl"}},
      {"\x1b[5;5~", {"x132+ctrl"}}, {"\x1b[6;5~", {"x118+ctrl"}}, {"\x1b[2;5~", {"x146+ctrl"}},
      {"\x1b[1;2D", {"x75+shift"}}, {"\x1b[1;2B", {"x80+shift"}}, {"\x1b[1;6C", {"x116+shift+ctrl"}},
      {"\x1b[1;3A", {"x72+alt"}}, {"\x1bO5D", {"x115+ctrl"}},
      {"\x1b[1;2P", {"x84+shift"}}, {"\x1b[15;2~", {"x88+shift"}}, {"\x1b[21;2~", {"x93+shift"}},
      {"\x1b[1;5P", {"x94+ctrl"}}, {"\x1b[21;5~", {"x103+ctrl"}}, {"\x1b[1;3S", {"x107+alt"}},
      {"\x1b[21;3~", {"x113+alt"}}, {"\x1b[23;2~", {"x135+shift"}}, {"\x1b[24;5~", {"x138+ctrl"}},
      {"\x1b[Z", {"x15+shift"}},
      // keys reported with modifiers as code points
      {"\x1b[27;3;120~", {"x45+alt"}}, {"\x1b[27;3;81~", {"x16+alt"}}, {"\x1b[27;3;49~", {"x120+alt"}},
      {"\x1b[27;5;99~", {"#3"}}, {"\x1b[27;2;9~", {"x15+shift"}}, {"\x1b[109;3u", {"x50+alt"}},
      {"\x1b[27;2;65~", {"'A'"}},
      // rxvt
      {"\x1b[a", {"x72+shift"}}, {"\x1b[d", {"x75+shift"}}, {"\x1bOa", {"x141+ctrl"}}, {"\x1bOd", {"x115+ctrl"}},
      {"\x1b[2$", {"x82+shift"}}, {"\x1b[7$", {"x71+shift"}}, {"\x1b[5^", {"x132+ctrl"}},
      {"\x1b[11^", {"x94+ctrl"}}, {"\x1b[25~", {"x86+shift"}}, {"\x1b[26~", {"x87+shift"}},
      {"\x1b[28~", {"x88+shift"}}, {"\x1b[29~", {"x89+shift"}}, {"\x1b[31~", {"x90+shift"}},
      {"\x1b[32~", {"x91+shift"}}, {"\x1b[33~", {"x92+shift"}}, {"\x1b[34~", {"x93+shift"}},
      // Esc on its own and Esc before a key that starts no sequence; Esc
      // with a letter or digit is that key with Alt
      {"\x1b", {"#27"}}, {"\x1b.", {"#27", "'.'"}}, {"\x1b\x1b", {"#27", "#27"}},
      {"\x1bx", {"x45+alt"}}, {"\x1b" "F", {"x33+shift+alt"}}, {"\x1b" "1", {"x120+alt"}},
      {"\x1b\x1b[A", {"#27", "x72"}}, {"\x1b[", {"#27", "'['"}}, {"\x1bO", {"#27", "'O'"}},
      {"\x1b[1;\r", {"#27", "'['", "'1'", "';'", "#13"}},
      // well-formed but unknown: swallowed whole
      {"\x1b[99~", {}}, {"\x1b[1;2;3;4z", {}}, {"\x1b[?1049h", {}}, {"\x1b[>0;1c", {}}, {"\x1bOz", {}},
      {"\x1b[4:3m", {}}, {"\x1b[?1;0$y", {}},
      // terminal answers, and the strings a terminal sends, asked or not
      {"\x1b[?2026;2$y", {}}, {"\x1b[?62;22c", {}}, {"\x1b[?" + repeated("1;", 300) + "c", {}},
      {"\x1bP1$r0m\x1b\\", {}}, {"\x1b]11;rgb:0000/0000/0000\x07", {}}, {"\x1b]10;?\x1b\\", {}},
      {"\x1b_Gi=1;OK\x1b\\", {}}, {"\x1b^note\x1b\\", {}}, {"\x1bXtext\x1b\\", {}},
      // the same in 8-bit form: CSI, SS3, DCS and ST as C1 bytes
      {"\x9b" "A", {"x72"}}, {"\x8f" "P", {"x59"}}, {"\x9b?2026;2$y", {}}, {"\x90" "1$r0m\x9c", {}},
      // UTF-8
      {"\xc3\xa9", {"#130"}}, {"\xe2\x94\x80", {"#196"}}, {"\xe2\x82\xac", {"unmappable"}},
      {"\xff", {"unmappable"}}, {"\xe2\x82", {"unmappable", "unmappable"}},
      // mouse
      {"\x1b[<0;10;5M", {"mouse press b0 4,9"}}, {"\x1b[<0;10;5m", {"mouse release b0 4,9"}},
      {"\x1b[<2;1;1M", {"mouse press b2 0,0"}}, {"\x1b[<32;11;5M", {"mouse drag b0 4,10"}},
      {"\x1b[<64;3;4M", {"mouse wheelUp b0 3,2"}}, {"\x1b[<65;3;4M", {"mouse wheelDown b0 3,2"}},
      {"\x1b[M !!", {"mouse press b0 0,0"}},
      // bracketed paste: nothing inside is a key
      {"\x1b[200~ab\x1b[Ac\x03\r\x1b[201~", {"paste[ab\x1b[Ac\x03\r]"}},
      {"\x1b[200~caf\xc3\xa9 \xe2\x82\xac\x1b[201~x", {"paste[caf\x82 ]-1", "'x'"}},
      {"\x1b[200~\x1b[201~", {"paste[]"}},
  };
  return table;
}

TEST(KeyDecoder, SequencesToKeys) {
  for (const Case& c : cases()) EXPECT_EQ(decode(c.bytes), c.events) << "bytes: " << testing::PrintToString(c.bytes);
}

// A terminal's bytes may come in pieces anywhere; the keys may not change.
TEST(KeyDecoder, SplitFeedsGiveTheSameKeys) {
  std::string all;
  Events expected;
  for (const Case& c : cases()) {
    all += c.bytes;
    expected.insert(expected.end(), c.events.begin(), c.events.end());
  }
  ASSERT_EQ(decode(all), expected);
  for (std::size_t step : {1, 2, 3, 7}) {
    KeyDecoder decoder;
    Events events;
    for (std::size_t i = 0; i < all.size(); i += step) {
      decoder.feed(std::string_view(all).substr(i, step));
      for (auto& e : drain(decoder)) events.push_back(e);
    }
    decoder.flushIncomplete();
    for (auto& e : drain(decoder)) events.push_back(e);
    EXPECT_EQ(events, expected) << "pieces of " << step;
  }
}

// Noise made of the bytes sequences are built from: however it is cut, it
// decodes alike.
TEST(KeyDecoder, RandomNoiseDecodesAlikeInAnyPieces) {
  const std::string alphabet = "\x1b\x1b\x1b[[[OO0123;;~<?$M~Aa\r\xc3\xa9\xe2\x82\x80\x7f";
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::string noise;
    for (int i = 0; i < 300; ++i) noise.push_back(alphabet[random() % alphabet.size()]);
    if (round % 4 == 0) noise.insert(random() % noise.size(), "\x1b[200~");
    Events whole = decode(noise);
    KeyDecoder decoder;
    Events pieces;
    for (std::size_t i = 0; i < noise.size();) {
      std::size_t step = 1 + random() % 5;
      decoder.feed(std::string_view(noise).substr(i, step));
      for (auto& e : drain(decoder)) pieces.push_back(e);
      i += step;
    }
    decoder.flushIncomplete();
    for (auto& e : drain(decoder)) pieces.push_back(e);
    ASSERT_EQ(pieces, whole) << testing::PrintToString(noise);
  }
}

TEST(KeyDecoder, IncompleteIsItsOwnAnswer) {
  KeyDecoder decoder;
  for (std::string_view start : {"\x1b", "\x1b[", "\x1b[1;5", "\x1bO", "\x1b[[", "\xe2\x94", "\x1b[<0;1"}) {
    decoder.feed(start);
    EXPECT_TRUE(decoder.incomplete()) << testing::PrintToString(std::string(start));
    EXPECT_EQ(decoder.next(), std::nullopt);
    decoder.flushIncomplete();
    EXPECT_FALSE(decoder.incomplete());
    drain(decoder);
  }
  decoder.feed("\x1b[1;5");
  decoder.feed("D");
  EXPECT_FALSE(decoder.incomplete());
  EXPECT_EQ(drain(decoder), Events{"x115+ctrl"});
}

TEST(KeyDecoder, AnUnfinishedPasteIsNotTakenAsKeys) {
  KeyDecoder decoder;
  decoder.feed("\x1b[200~half \x1b[20");
  EXPECT_FALSE(decoder.incomplete());  // no Esc wait can end a paste
  decoder.flushIncomplete();
  EXPECT_EQ(drain(decoder), Events{});
  decoder.feed("1~");
  EXPECT_EQ(drain(decoder), Events{"paste[half ]"});
}

// After the paste wait the caller ends a paste whose end marker never came:
// the bytes so far are the paste, even those that could have begun the
// marker, and what follows is keys again.
TEST(KeyDecoder, APasteEndedWithoutItsMarkerGivesBackTheKeys) {
  KeyDecoder decoder;
  decoder.feed("\x1b[200~abc\x1b[2");
  EXPECT_TRUE(decoder.pasting());
  decoder.endPaste();
  EXPECT_FALSE(decoder.pasting());
  decoder.feed("\x1b[Dx");
  EXPECT_EQ(drain(decoder), (Events{"paste[abc\x1b[2]", "x75", "'x'"}));
}

// The rest of a cursor or function key that came after its Esc had been
// taken alone makes the key with that Esc, marked as such; a letter, or
// bytes that make no key with it, are keys of their own.
TEST(KeyDecoder, TheLateRestOfAKeyIsJoinedToItsEsc) {
  struct Case {
    std::string rest;
    Events events;
    bool marked;
  };
  const Case cases[] = {
      {"[A", {"x72"}, true},
      {"OP", {"x59"}, true},
      {"f", {"'f'"}, false},
      {"q", {"'q'"}, false},
      {"[1;5Cx", {"x116+ctrl", "'x'"}, true},
      {".", {"'.'"}, false},
      {"\x1b[B", {"x80"}, false},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    decoder.feed("\x1b");
    EXPECT_TRUE(decoder.flushIncomplete());
    EXPECT_EQ(drain(decoder), Events{"#27"});
    decoder.feedAfterLoneEsc(c.rest);
    std::optional<KeyEvent> first = decoder.next();
    ASSERT_TRUE(first) << c.rest;
    EXPECT_EQ(first->afterLoneEsc, c.marked) << c.rest;
    Events events = {describe(*first)};
    for (const std::string& e : drain(decoder)) events.push_back(e);
    EXPECT_EQ(events, c.events) << c.rest;
  }
}

TEST(KeyDecoder, LargePasteAndKeyBursts) {
  std::string text;
  for (int i = 0; text.size() < (1u << 20); ++i) text += "line " + std::to_string(i) + " \xe2\x94\x80\r";
  std::string converted;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 3, "\xe2\x94\x80") == 0) {
      converted.push_back('\xc4');
      i += 2;
    } else {
      converted.push_back(text[i]);
    }
  }
  KeyDecoder decoder;
  std::string all = "\x1b[200~" + text + "\x1b[201~";
  for (std::size_t i = 0; i < all.size(); i += 4096) decoder.feed(std::string_view(all).substr(i, 4096));
  auto paste = decoder.next();
  ASSERT_TRUE(paste);
  EXPECT_EQ(paste->kind, KeyEvent::Kind::paste);
  EXPECT_TRUE(paste->utf8 == text);
  std::size_t omitted = 0;
  EXPECT_TRUE(cp437::fromUtf8Pasted(paste->utf8, omitted) == converted);
  EXPECT_EQ(decoder.next(), std::nullopt);

  std::string burst;
  for (int i = 0; i < 20000; ++i) burst += "\x1b[A" "x";
  decoder.feed(burst);
  int keys = 0;
  while (decoder.next()) ++keys;
  EXPECT_EQ(keys, 40000);
}

TEST(KeyDecoder, TerminalAnswersAreKeptApart) {
  struct Answer {
    const char* bytes;
    std::optional<bool> supported;
  };
  for (Answer a : {Answer{"\x1b[?2026;1$y", true}, Answer{"\x1b[?2026;2$y", true}, Answer{"\x1b[?2026;0$y", false},
                   Answer{"\x1b[?2026;4$y", false}, Answer{"\x1b[?62c", std::nullopt}}) {
    KeyDecoder decoder;
    decoder.feed(a.bytes);
    EXPECT_EQ(decoder.next(), std::nullopt);
    EXPECT_EQ(decoder.synchronizedOutputReported(), a.supported) << a.bytes;
  }
  KeyDecoder decoder;
  EXPECT_FALSE(decoder.deviceAttributesReported());
  decoder.feed("k\x1b[?64;1;2;6;22c");
  EXPECT_TRUE(decoder.deviceAttributesReported());
  EXPECT_EQ(drain(decoder), Events{"'k'"});
}

// What a terminal answers the questions asked at start, and the strings it
// may send besides: however a slow link cuts them, none of their bytes is a
// key, and the keys typed around them come in order.
std::vector<std::string> terminalReplies() {
  std::string forty = "\x1b[?65";
  for (int i = 1; i < 40; ++i) forty += ";" + std::to_string(i);
  return {
      "\x1b[?2026;2$y",                           // mode 2026 supported
      "\x1b[?62;22c",                             // device attributes
      forty + "c",                                // with 40 parameters
      "\x1b[?" + repeated("1;", 300) + "c",       // longer than any key
      "\x1bP1$r0m\x1b\\",                         // DCS
      "\x1b]11;rgb:0000/0000/0000\x07",           // OSC ended by BEL
      "\x1b]10;rgb:ffff/ffff/ffff\x1b\\",         // OSC ended by ST
      "\x1b_Gi=31;OK\x1b\\",                      // APC
      "\x1b^note\x1b\\",                          // PM
      "\x1bXtext\x1b\\",                          // SOS
      "\x9b?2026;2$y",                            // 8-bit CSI
      "\x90" "1$r0m\x9c",                         // 8-bit DCS and ST
      std::string("\x1b[?2026;\0" "2$y", 12),     // a NUL of padding inside
  };
}

// Feeds `first`, lets `gapMs` pass as the terminal would (what is held is
// taken as it stands when the gap outlasts its wait), feeds `second`, and
// lets all the time in the world pass.
Events fedWithGap(KeyDecoder& decoder, std::string_view first, int gapMs, std::string_view second) {
  decoder.feed(first);
  Events events = drain(decoder);
  if (decoder.incomplete() && gapMs >= decoder.holdWaitMs()) decoder.flushIncomplete();
  decoder.feed(second);
  for (auto& e : drain(decoder)) events.push_back(e);
  decoder.flushIncomplete();
  for (auto& e : drain(decoder)) events.push_back(e);
  return events;
}

TEST(KeyDecoder, RepliesAreNoKeysHoweverTheyAreCut) {
  for (const std::string& reply : terminalReplies()) {
    std::string typed = "a" + reply + "b";
    for (std::size_t cut = 1; cut < typed.size(); ++cut) {
      for (int gapMs : {0, 50, 150, 900}) {
        KeyDecoder decoder;
        decoder.expectAnswers(true);
        Events events = fedWithGap(decoder, std::string_view(typed).substr(0, cut), gapMs,
                                   std::string_view(typed).substr(cut));
        ASSERT_EQ(events, (Events{"'a'", "'b'"}))
            << testing::PrintToString(reply) << " cut after " << cut << " bytes, " << gapMs << " ms";
      }
    }
  }
}

// An answer whose rest never comes, or that the next sequence breaks off, is
// dropped whole once the answer wait has run out; what follows is keys.
TEST(KeyDecoder, AnAnswerCutShortIsDroppedWhole) {
  const Case cases[] = {
      {"\x1b[?2026;2", {"'a'", "'b'"}},
      {"\x1b[?64;1;2", {"'a'", "'b'"}},
      {"\x1bP1$r0m", {"'a'", "'b'"}},
      {"\x1b]11;rgb:00", {"'a'", "'b'"}},
      {"\x1b_Gi=31", {"'a'", "'b'"}},
      {"\x1bP1$r\x1b[A", {"'a'", "x72", "'b'"}},
      {"\x1b", {"'a'", "#27", "'b'"}},  // an Esc alone is the Esc key
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    decoder.expectAnswers(true);
    EXPECT_EQ(fedWithGap(decoder, "a" + c.bytes, answerWaitMs, "b"), c.events) << testing::PrintToString(c.bytes);
  }
}

// A control string longer than any answer is not held: its rest is dropped
// up to its end as it comes, asked for or not.
TEST(KeyDecoder, AStringTooLongToHoldIsDroppedToItsEnd) {
  const std::string body(3 * longestControlString, 'x');
  for (const std::string& string : {"\x1bP" + body + "\x1b\\", "\x1b]" + body + "\x07", "\x90" + body + "\x9c",
                                    "\x1b[?" + repeated("1;", 3 * longestControlString) + "c"}) {
    for (bool due : {false, true}) {
      KeyDecoder decoder;
      decoder.expectAnswers(due);
      std::string typed = "a" + string + "b";
      Events events;
      for (std::size_t at = 0; at < typed.size(); at += 1000) {
        decoder.feed(std::string_view(typed).substr(at, 1000));
        for (auto& e : drain(decoder)) events.push_back(e);
      }
      EXPECT_EQ(events, (Events{"'a'", "'b'"})) << testing::PrintToString(string.substr(0, 3)) << " due " << due;
    }
  }
}

// Only while an answer is due does an Esc wait for one: the device
// attributes answer (the last one asked) ends that, and so does the caller.
TEST(KeyDecoder, AnEscWaitsForAnAnswerOnlyWhileOneIsDue) {
  KeyDecoder decoder;
  decoder.expectAnswers(true);
  decoder.feed("\x1b");
  EXPECT_EQ(decoder.holdWaitMs(), answerWaitMs);
  decoder.feed("[?2026;2$y");
  EXPECT_TRUE(decoder.expectingAnswers());
  decoder.feed("\x1b[?62;22c");
  EXPECT_FALSE(decoder.expectingAnswers());
  decoder.feed("\x1b");
  EXPECT_EQ(decoder.holdWaitMs(), bareEscWaitMs);
  EXPECT_EQ(fedWithGap(decoder, "[", bareEscWaitMs, "x"), (Events{"#27", "'['", "'x'"}));

  KeyDecoder late;
  late.expectAnswers(true);
  late.expectAnswers(false);  // no answer came in time
  EXPECT_EQ(fedWithGap(late, "\x1b[?2026", bareEscWaitMs, "x"), (Events{"#27", "'['", "'?'", "'2'", "'0'", "'2'", "'6'", "'x'"}));
}

TEST(KeyDecoder, TerminfoKeysAreAdded) {
  setenv("TERM", "xterm", 1);
  KeyDecoder decoder;
  std::size_t builtIn = decoder.table().size();
  decoder.addTerminfoKeys();
  if (decoder.table().size() == builtIn) GTEST_SKIP() << "no terminfo entry for xterm here";
  // xterm's entry declares the keypad-transmit forms, e.g. ESC O A for Up.
  bool hasUp = false;
  for (const auto& [sequence, key] : decoder.table()) hasUp = hasUp || (sequence == "\x1bOA" && key.scan == scan::up);
  EXPECT_TRUE(hasUp);
  decoder.feed("\x1bOA\x1b[3~");
  EXPECT_EQ(drain(decoder), (Events{"x72", "x83"}));
}

}  // namespace
}  // namespace vorn
