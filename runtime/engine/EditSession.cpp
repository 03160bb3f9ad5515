#include "runtime/engine/EditSession.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

#include "runtime/core/CodePage437.h"
#include "runtime/core/ScopeGuard.h"
#include "runtime/engine/EditorView.h"
#include "runtime/engine/StartPosition.h"
#include "runtime/engine/TitleLine.h"
#include "runtime/keyboard/TypedText.h"

namespace vorn {

namespace {

constexpr char ctrl(char letter) { return static_cast<char>(letter & 0x1F); }
constexpr long wheelLines = 3;
// While a drag is held still beyond the text rows, the view goes on
// scrolling at this pace until it reaches the text's start or end.
constexpr int dragRepeatMs = 80;

}  // namespace

EditSession::EditSession(const EditContext& context, TextModel& editor, SearchTerms& search, ViewPlace& place,
                         EditArguments arguments, SaveHook save)
    : context_(context),
      editor_(editor),
      search_(search),
      keptPlace_(place),
      arguments_(std::move(arguments)),
      save_(std::move(save)),
      status_(context.screen),
      view_(editor, textArea(), place),
      redraw_(context.screen, [this] { layOut(); }) {}

EndCode EditSession::run(const Text& message, const std::function<std::optional<Text>()>& readRest,
                         const std::function<Text()>& fileRead) {
  fileRead_ = fileRead;
  started_ = std::chrono::steady_clock::now();
  // Mouse reports only while the editor runs.
  context_.terminal.setMouseReporting(true);
  ScopeGuard mouseOff([this] { context_.terminal.setMouseReporting(false); });
  message_ = message;
  // A whole text shows at its start position from the first screen on.
  const PieceTable* pieces = editor_.buffer().pieceTable();
  bool whole = !readRest && !(pieces && pieces->reading());
  if (whole) goToStart();
  // The first screen goes out before the rest of the text is read and the
  // lines are counted: the text shows at once, the rest follows while the
  // user looks at it.
  draw();
  context_.screen.present();
  if (readRest) {
    std::optional<Text> restMessage = readRest();
    if (!restMessage) return EndCode::unread;
    if (!restMessage->empty()) message_ = *restMessage;
  }
  editor_.buffer().indexLines();
  if (!whole) goToStart();
  while (true) {
    draw();
    std::optional<KeyEvent> held = std::exchange(heldDrag_, std::nullopt);
    std::optional<KeyEvent> e = held ? context_.keyboard.readEvent(dragRepeatMs) : nextKey();
    message_.clear();
    if (!e) {
      if (held) handleMouse(*held);  // held still beyond the rows: scroll on
      continue;
    }
    if (std::optional<EndCode> end = handle(*e)) {
      keptPlace_ = view_.place();
      return *end;
    }
    if (editor_.takeRefusal())
      message_ = " Too long to cut, copy or delete at once: at most " +
                 std::to_string(TextModel::longestTakenRange >> 20) + " MB in a text this long";
    noteTextState();
  }
}

// While no key waits, the editor gets ready for the keys to come: the file
// of a text held as pieces read on, the columns of a long line counted. The
// title shows how far the reading got, again every second.
std::optional<KeyEvent> EditSession::nextKey() {
  if (!keptKeys_.empty()) {
    KeyEvent kept = keptKeys_.front();
    keptKeys_.pop_front();
    return kept;
  }
  using Clock = std::chrono::steady_clock;
  Clock::time_point shown = Clock::now();
  const PieceTable* pieces = editor_.buffer().pieceTable();
  bool read = pieces && pieces->reading();
  while (true) {
    bool more = readAhead();
    if (!more && !editor_.prepareAhead()) break;
    if (std::optional<KeyEvent> e = context_.keyboard.readEvent(0)) return e;
    if (read && Clock::now() - shown >= std::chrono::seconds(1)) {
      draw();
      context_.screen.present();
      shown = Clock::now();
    }
  }
  if (read) {  // the reading ended: the title says so (when it said it was on)
    draw();
    context_.screen.present();
  }
  return context_.keyboard.readEvent(-1);
}

bool EditSession::readAhead() {
  if (!editor_.buffer().pieceTable() || !editor_.buffer().pieceTable()->reading()) return false;
  bool more = editor_.readAhead();
  noteTextState();
  return more;
}

void EditSession::goToStart() {
  if (!arguments_.start) return;
  // Line LINE is known to its end once LINE line feeds are read.
  readUntil([&] { return editor_.lastLine().value >= arguments_.start->line; });
  editor_.moveTo(TextOffset(startOffset(editor_.buffer(), *arguments_.start)), false);
}

bool EditSession::readForSave() {
  if (readToEnd()) return true;
  message_ = " Not saved: the file is still being read";
  return false;
}

// Keys typed before the wait shows are typed ahead: they wait for it.
bool EditSession::readUntil(const std::function<bool()>& enough) {
  const PieceTable* pieces = editor_.buffer().pieceTable();
  using Clock = std::chrono::steady_clock;
  Clock::time_point start = Clock::now();
  Clock::time_point shown = start;
  bool showing = false;
  Text before = message_;
  while (pieces && pieces->reading() && !enough()) {
    readAhead();
    if (Clock::now() - shown >= std::chrono::milliseconds(showing ? 100 : 300)) {
      message_ = " Reading the file: " + std::to_string(pieces->percentRead()) + "%   A key stops the wait";
      draw();
      context_.screen.present();
      shown = Clock::now();
      showing = true;
    }
    if (std::optional<KeyEvent> e = context_.keyboard.readEvent(0)) {
      keptKeys_.push_back(*e);
      if (showing) {
        message_ = before;
        return false;
      }
    }
  }
  message_ = before;
  return true;
}

// What reading the file brought: bytes that are no UTF-8, its end, a stop
// because it changed, a part that cannot be read back.
void EditSession::noteTextState() {
  const PieceTable* pieces = editor_.buffer().pieceTable();
  if (!pieces) return;
  if (inUtf8() && !pieces->readValidUtf8()) {
    editor_.useCharacterSet(CharsetKind::pc);
    searchTermsInTextSet();
    message_ = " Bytes further on are not UTF-8: the text is in the PC set";
  }
  if (!pieces->reading() && fileRead_) {
    Text told = std::exchange(fileRead_, {})();
    if (!told.empty()) message_ = told;
  }
  if (pieces->readStopped() && !toldStopped_) {
    toldStopped_ = true;
    message_ = " " + pieces->source().status().reason() + ": the text ends at line " +
               std::to_string(editor_.lastLine().value + 1);
  }
  if (pieces->lost() && !toldLost_) {
    toldLost_ = true;
    message_ = " The file was changed by another program: part of the text is lost (shown as NULs)";
  }
}

// After a resize: the view for the window as it is now, the cursor on the
// same character.
void EditSession::layOut() {
  view_.resize(textArea());
  draw();
}

Rect EditSession::textArea() const {
  Rect area = context_.screen.interior();
  area.height = std::min(area.height, context_.screen.statusRow() - area.top);
  return area;
}

void EditSession::draw() {
  Screen& screen = context_.screen;
  const Rect& area = view_.window();
  if (area.height < 1) return;
  TitleInfo info{arguments_.title, editor_.line().value + 1, editor_.column().value + 1, editor_.autoIndent,
                 editor_.insertMode, arguments_.fileName, editor_.changed(), editor_.characters().name(),
                 lineEndsName(editor_.lineEnds()), context_.nameCharset};
  // A reading done within a second goes without a word.
  const PieceTable* pieces = editor_.buffer().pieceTable();
  if (pieces && pieces->reading() && std::chrono::steady_clock::now() - started_ >= std::chrono::seconds(1))
    info.readPercent = pieces->percentRead();
  view_.draw(screen, titleLine(info, static_cast<std::size_t>(area.width)), screen.attribute(),
             context_.nameCharset);
  if (!message_.empty())
    status_.show(message_, editor_.characters().kind());
  else
    status_.show(editor_.markActive() ? markSummary() : keySummary());
}

std::optional<EndCode> EditSession::handle(const KeyEvent& e) {
  using Kind = KeyEvent::Kind;
  switch (e.kind) {
    case Kind::character:
      if (e.glyph) {  // a glyph typed is text, whatever its byte
        typeKey(e.ch, e.codePoint);
        break;
      }
      return handleCharacter(e.ch);
    case Kind::extended:
      if (e.scan == scan::f10) {
        if (readForSave()) return EndCode::save;
        break;
      }
      handleExtended(e);
      break;
    case Kind::paste: handlePaste(e); break;
    case Kind::mouse: handleMouse(e); break;
    case Kind::unmappable: typeUnmappable(e.codePoint); break;
    case Kind::signal: break;       // Ctrl-C's signal: a key like any other here
    case Kind::inputClosed: break;  // never comes: readEvent stops the program on it
  }
  return std::nullopt;
}

std::optional<EndCode> EditSession::handleCharacter(std::uint8_t ch) {
  switch (ch) {
    case escKey: return EndCode::quit;
    case '\r': editor_.newLine(); break;
    case '\b': editor_.backspace(); break;  // the DEL byte comes as Backspace too
    case '\t': editor_.tab(); break;
    default:
      if (ch >= 32)
        typeKey(ch, 0);
      else
        handleControl(ch);
  }
  return std::nullopt;
}

void EditSession::handleControl(std::uint8_t ch) {
  switch (static_cast<char>(ch)) {
    case ctrl('A'):
      readToEnd();
      editor_.selectAll();
      break;
    case ctrl('C'): editor_.copy(); break;
    case ctrl('E'): editor_.deleteWordRight(); break;
    case ctrl('F'): find(); break;
    case ctrl('G'): gotoLine(); break;
    case ctrl('K'): switchLineEnds(); break;
    case ctrl('L'): repaint(); break;
    case ctrl('N'): findNext(); break;
    case ctrl('O'): editor_.backTab(); break;
    case ctrl('P'): findPrevious(); break;
    case ctrl('R'): replace(); break;
    case ctrl('S'):
      if (readForSave()) save();
      break;
    case ctrl('T'): editor_.autoIndent = !editor_.autoIndent; break;
    case ctrl('U'): undoOrRedo(false); break;
    case ctrl('V'): editor_.paste(); break;
    case ctrl('W'): editor_.deleteWordLeft(); break;
    case ctrl('X'): editor_.cut(); break;
    case ctrl('Y'): editor_.deleteLine(); break;
    case ctrl('Z'): undoOrRedo(true); break;
    default: break;
  }
}

bool EditSession::handleMovement(const KeyEvent& e) {
  bool extend = e.shift;
  switch (e.scan) {
    case scan::left: editor_.moveLeft(extend); break;
    case scan::right: editor_.moveRight(extend); break;
    case scan::up: editor_.moveUp(extend); break;
    case scan::down: editor_.moveDown(extend); break;
    case scan::home: editor_.moveLineStart(extend); break;
    case scan::end: editor_.moveLineEnd(extend); break;
    case scan::pgUp: view_.pageUp(extend); break;
    case scan::pgDn: view_.pageDown(extend); break;
    // F5 to F8 stand in for the Ctrl keys that the Linux console sends plain.
    case scan::ctrlLeft: case scan::f7: editor_.moveWordLeft(extend); break;
    case scan::ctrlRight: case scan::f8: editor_.moveWordRight(extend); break;
    case scan::ctrlHome: case scan::ctrlPgUp: case scan::f5: editor_.moveTextStart(extend); break;
    case scan::ctrlEnd: case scan::ctrlPgDn: case scan::f6:
      readToEnd();  // stopped by a key: the end of what is read
      editor_.moveTextEnd(extend);
      break;
    case scan::ctrlUp: view_.scroll(-1); break;
    case scan::ctrlDown: view_.scroll(1); break;
    default: return false;
  }
  return true;
}

void EditSession::handleExtended(const KeyEvent& e) {
  if (handleMovement(e)) return;
  switch (e.scan) {
    case scan::f1: help(); break;
    case scan::f2: switchCharacterSet(); break;
    case scan::shiftF1 + 1: switchLineEnds(); break;  // Shift-F2
    case scan::f3: findNext(); break;
    case scan::shiftF1 + 2: findPrevious(); break;  // Shift-F3
    case scan::f4: case scan::ctrlAt: editor_.toggleMark(); break;
    case scan::ins:
      if (e.shift)
        editor_.paste();
      else
        editor_.insertMode = !editor_.insertMode;
      break;
    case scan::ctrlIns: editor_.copy(); break;
    case scan::del:
      if (e.shift)
        editor_.cut();
      else
        editor_.deleteForward();
      break;
    case scan::ctrlDel: editor_.deleteWordRight(); break;
    case scan::shiftTab: editor_.backTab(); break;
    default: break;
  }
}

void EditSession::handleMouse(const KeyEvent& e) {
  using Mouse = KeyEvent::Mouse;
  if (e.mouse == Mouse::wheelUp) return view_.scroll(-wheelLines);
  if (e.mouse == Mouse::wheelDown) return view_.scroll(wheelLines);
  if (e.button != 0 || (e.mouse != Mouse::press && e.mouse != Mouse::drag)) return;
  Rect rows = view_.textRows();
  WindowPos cell = rows.toWindow({e.row, e.col});
  if (e.mouse == Mouse::drag && !rows.contains(cell)) return dragBeyond(e, rows, cell);
  if (!rows.contains(cell)) return;
  view_.placeAt(cell, e.mouse == Mouse::drag || e.shift);
}

// A drag above or below the text rows scrolls a line, the selection
// following to the edge row; beside them it follows along the row.
void EditSession::dragBeyond(const KeyEvent& e, const Rect& rows, WindowPos cell) {
  if (rows.height < 1 || rows.width < 1) return;
  WindowPos edge{std::clamp(cell.row, 0, rows.height - 1), std::clamp(cell.col, 0, rows.width - 1)};
  if (cell.row != edge.row) {
    editor_.moveTo(editor_.cursor(), true);  // the selection starts where the drag did, before the view moves
    TextOffset top = view_.place().top;
    view_.scroll(cell.row < 0 ? -1 : 1);
    // Held still, it scrolls on while there is somewhere to scroll to.
    if (view_.place().top != top) heldDrag_ = e;
  }
  view_.placeAt(edge, true);
}

// The text goes on disk as F10 with an empty answer would write it, and the
// editing goes on; what is on disk is now the unchanged text.
void EditSession::save() {
  if (!save_) return;
  if (!save_(editor_.buffer().parts(), editor_.lineEnds())) return;
  editor_.markSaved();
  message_ = " Saved";
}

void EditSession::repaint() { context_.screen.forgetPresented(); }

// A PC text takes the character typed as its code page byte, a UTF-8 text as
// UTF-8 (`codePoint` when it came as one, else the byte's glyph).
void EditSession::typeKey(std::uint8_t pcByte, char32_t codePoint) {
  if (!inUtf8()) return editor_.typeByte(pcByte);
  editor_.tryTypeCharacter(codePoint != 0 ? codePoint : pcByte < 0x80 ? pcByte : cp437::toUnicode(pcByte));
}

// A character the code page lacks goes into a UTF-8 text; input that was no
// character at all goes nowhere.
void EditSession::typeUnmappable(char32_t codePoint) {
  bool utf8 = inUtf8();
  if (utf8 && codePoint != 0 && editor_.tryTypeCharacter(codePoint)) return;
  message_ = utf8 ? notUtf8Character : notInCodePage;
}

void EditSession::handlePaste(const KeyEvent& e) {
  std::size_t omitted = 0;
  if (!inUtf8()) {
    editor_.pasteText(cp437::fromUtf8Pasted(e.utf8, omitted));
    if (omitted > 0) message_ = pastedNotInCodePage(omitted);
    return;
  }
  editor_.pasteText(validUtf8Part(e.utf8, omitted));
  if (omitted > 0) message_ = pastedNotUtf8(omitted);
}

void EditSession::undoOrRedo(bool undo) {
  bool wasUtf8 = inUtf8();
  if (!(undo ? editor_.undo() : editor_.redo())) {
    message_ = undo ? " Nothing to undo" : " Nothing to redo";
  } else if (wasUtf8 && !inUtf8()) {
    searchTermsInTextSet();
    message_ = " Bytes that are not UTF-8 are back: the text is in the PC set";
  }
}

// F2: the other character set for this text; the bytes stay as they are.
void EditSession::switchCharacterSet() {
  bool toUtf8 = !inUtf8();
  if (!editor_.useCharacterSet(toUtf8 ? CharsetKind::utf8 : CharsetKind::pc))
    message_ = " Not valid UTF-8: the text stays in the PC set";
  else
    searchTermsInTextSet();
}

// Shift-F2 or Ctrl-K: the other line ends for this text when it is saved.
void EditSession::switchLineEnds() {
  bool toLf = editor_.lineEnds() == LineEnds::crlf;
  editor_.useLineEnds(toLf ? LineEnds::lf : LineEnds::crlf);
  message_ = toLf ? " Line ends: LF" : " Line ends: CR LF";
}

bool EditSession::inUtf8() const { return editor_.characters().kind() == CharsetKind::utf8; }

// The search and replace texts are kept in the text's set: after a switch,
// they are written in the new one (a character the PC set lacks stays as
// its UTF-8 bytes).
void EditSession::searchTermsInTextSet() {
  for (Text* term : {&search_.find, &search_.replace})
    *term = inUtf8() ? cp437::toUtf8KeepingControls(*term) : cp437::fromUtf8(*term);
}

}  // namespace vorn
