#include "runtime/engine/EditState.h"

#include <atomic>
#include <utility>

namespace vorn {

namespace {

// Every hand-out in the process has a number of its own, so that no state
// takes another state's text, or an older one of its own, for its last.
std::uint64_t newHandout() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

}  // namespace

TextModel& EditState::editorFor(HandedText handed, TextOffset cursor, CharsetDefaults charsets,
                                std::optional<LineEnds> plainLineEnds) {
  // Whatever this run is given, no text out there goes on from its editor.
  std::uint64_t handedOut = std::exchange(handedOut_, 0);
  bool same = handedOut != 0 && handed.handout_ == handedOut;
  std::optional<LineEnds> fileLineEnds = handed.fileLineEnds_;
  std::unique_ptr<PieceTable> pieces = std::move(handed.pieces_);
  TextBuffer buffer = pieces ? TextBuffer(std::move(pieces)) : TextBuffer(std::move(handed).release());
  if (same) {
    // The editor keeps the set it had for this text.
    editor_->takeBuffer(std::move(buffer));
    // The mark, when on, stays on and selects up to the new place.
    editor_->moveTo(cursor, false);
  } else {
    charsets_ = charsets;
    viewPlace_ = {};
    plainLineEnds_ = plainLineEnds;
    CharsetKind charset = buffer.pieceTable() ? chooseCharset(buffer, charsets.plain, charsets.forcePc)
                                              : chooseCharset(buffer.parts().first, charsets.plain, charsets.forcePc);
    chosen_ = charset;
    fileToldRead_ = false;
    editor_.emplace(std::move(buffer), cursor, charset, lineEndsFor(fileLineEnds, charset));
  }
  return *editor_;
}

LineEnds EditState::lineEndsFor(std::optional<LineEnds> fileLineEnds, CharsetKind charset) const {
  if (fileLineEnds) return *fileLineEnds;
  if (plainLineEnds_) return *plainLineEnds_;
  return charset == CharsetKind::utf8 ? LineEnds::lf : LineEnds::crlf;
}

std::optional<Text> EditState::readRest(const ReadRestHook& readRest) {
  Text text = editor_->releaseText();
  std::optional<RestOfText> rest = readRest(text);
  if (!rest) return std::nullopt;
  CharsetKind charset = chooseCharset(text, charsets_.plain, charsets_.forcePc);
  editor_->takeText(std::move(text));
  if (charset != editor_->characters().kind()) editor_->useCharacterSet(charset);
  // Before the first key: the form on disk is the whole file's.
  editor_->useLineEnds(lineEndsFor(rest->lineEnds, charset));
  editor_->markSaved();
  return rest->message;
}

Text EditState::fileRead(const FileReadHook& told) {
  const PieceTable* pieces = editor_->buffer().pieceTable();
  if (fileToldRead_ || !pieces || pieces->reading()) return {};
  fileToldRead_ = true;
  CharsetKind charset = chooseCharset(editor_->buffer(), charsets_.plain, charsets_.forcePc);
  if (editor_->characters().kind() == chosen_ && charset != chosen_) editor_->useCharacterSet(charset);
  const TextSource& source = pieces->source();
  editor_->useFileLineEnds(lineEndsFor(source.lineEnds(), editor_->characters().kind()));
  return told ? told(source.bytesAfterCtrlZ(), source.lineEnds()) : Text();
}

HandedText EditState::releaseText() {
  handedOut_ = newHandout();
  if (editor_->buffer().pieceTable()) return HandedText(editor_->releasePieces(), handedOut_);
  return HandedText(editor_->releaseText(), handedOut_);
}

}  // namespace vorn
