#pragma once
// A text on its way between the runs on one EditState. Made from a Text, it
// is new to every state; the one a run hands back carries the number of that
// hand-out, and given to the state's next run as it is, that run goes on
// with the history. The state knows it by that number, never by its bytes:
// any other text, one equal to it included, starts afresh. It can be read,
// not changed, so that the next run finds the text as the last one left it.
// A text new to the state brings how its file's lines end. A text too long
// to read whole goes between the runs as its pieces (PieceTable).
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "runtime/core/LineEnds.h"
#include "runtime/core/Text.h"
#include "runtime/core/TextSource.h"
#include "runtime/engine/PieceTable.h"

namespace vorn {

class HandedText {
 public:
  // `fileLineEnds`: how the lines of the file end; none when it had no line
  // end (or there is no file), and the text takes the default of its set.
  explicit HandedText(Text text, std::optional<LineEnds> fileLineEnds = std::nullopt)
      : text_(std::move(text)), fileLineEnds_(fileLineEnds) {}
  // The text of the file `source` reads, held as pieces over it; its start
  // is read at once, the rest while the editor runs.
  explicit HandedText(std::unique_ptr<TextSource> source)
      : pieces_(std::make_unique<PieceTable>(std::move(source))), fileLineEnds_(pieces_->source().lineEnds()) {}
  // Moved on, the hand-out goes with the text: what stays behind is new.
  HandedText(HandedText&& other) noexcept
      : text_(std::move(other.text_)),
        pieces_(std::move(other.pieces_)),
        fileLineEnds_(other.fileLineEnds_),
        handout_(std::exchange(other.handout_, 0)) {}
  HandedText& operator=(HandedText&& other) noexcept {
    text_ = std::move(other.text_);
    pieces_ = std::move(other.pieces_);
    fileLineEnds_ = other.fileLineEnds_;
    handout_ = std::exchange(other.handout_, 0);
    return *this;
  }

  // The text in memory (empty for one held as pieces: see parts()).
  const Text& text() const { return text_; }
  // The text as a save writes it, either way.
  TextParts parts() const { return pieces_ ? TextParts(*pieces_) : TextParts(text_); }
  // The text itself, which no state goes on from.
  Text release() && {
    handout_ = 0;
    return std::move(text_);
  }

 private:
  friend class EditState;
  HandedText(Text text, std::uint64_t handout) : text_(std::move(text)), handout_(handout) {}
  HandedText(std::unique_ptr<PieceTable> pieces, std::uint64_t handout)
      : pieces_(std::move(pieces)), handout_(handout) {}

  Text text_;
  std::unique_ptr<PieceTable> pieces_;  // instead of text_, for a text held as pieces
  std::optional<LineEnds> fileLineEnds_;
  std::uint64_t handout_ = 0;  // 0: handed out by no state
};

}  // namespace vorn
