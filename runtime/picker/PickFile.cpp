/*
 * Lets the user choose one name from a directory listing that is read once, before anything is
 * drawn. A loop draws the view, waits for one event and has onEvent turn it into a Step, which
 * runListing applies by moving the selection, returning the name or returning nothing. The view
 * keeps the scroll position and the columns, while the selection lives in runListing and is shared
 * with the redraw callback.
 */
#include "runtime/picker/PickFile.h"

#include "runtime/core/CodePage437.h"
#include "runtime/core/ScopeGuard.h"
#include "runtime/picker/DirectoryListing.h"
#include "runtime/picker/ListingView.h"
#include "runtime/screen/SavedRow.h"
#include "runtime/screen/WindowRedraw.h"
#include "runtime/services/Platform.h"

namespace vorn {

namespace {

constexpr std::uint8_t summaryAttribute = 0x70;
constexpr std::string_view keySummary =
    " Arrows/PgUp/PgDn/Home/End move  Letter jump  Enter select  Esc cancel";
constexpr std::uint8_t enterKey = 13;

std::optional<Move> moveFor(std::uint8_t scanCode) {
  switch (scanCode) {
    case scan::up: return Move::up;
    case scan::down: return Move::down;
    case scan::left: return Move::left;
    case scan::right: return Move::right;
    case scan::pgUp: case scan::ctrlPgUp: return Move::pageUp;
    case scan::pgDn: case scan::ctrlPgDn: return Move::pageDown;
    case scan::home: case scan::ctrlHome: return Move::first;
    case scan::end: case scan::ctrlEnd: return Move::last;
    default: return std::nullopt;
  }
}

bool startsWith(const Text& name, std::uint8_t ch) {
  return !name.empty() && cp437::toUpper(static_cast<std::uint8_t>(name[0])) == cp437::toUpper(ch);
}

// The next name after `selected` that begins with `ch` in either case, round
// to the start; `selected` itself when none does.
int jumpTarget(const std::vector<Text>& names, int selected, std::uint8_t ch) {
  const int count = static_cast<int>(names.size());
  // With 5 names and index 3 selected this tries 4, 0, 1, 2 and finally 3 itself, so typing the
  // same letter repeatedly walks through all names that begin with it.
  for (int step = 1; step <= count; ++step) {
    const int index = (selected + step) % count;
    if (startsWith(names[index], ch)) return index;
  }
  return selected;
}

// Space, the control codes below it and 127 never jump; codes from 128 up do, so names that begin
// with such a character can be reached too.
bool isJumpKey(std::uint8_t ch) { return ch > ' ' && ch != 127; }

// What one event does: a new selection, a pick, or a cancel.
struct Step {
  int selected;
  bool picked = false;
  bool cancelled = false;
};

Step onEvent(const KeyEvent& e, const ListingView& view, const std::vector<Text>& names, int selected) {
  switch (e.kind) {
    case KeyEvent::Kind::character:
      if (e.ch == enterKey) return {selected, true};
      if (e.ch == escKey) return {selected, false, true};
      if (isJumpKey(e.ch)) return {jumpTarget(names, selected, e.ch)};
      return {selected};
    case KeyEvent::Kind::extended:
      if (std::optional<Move> move = moveFor(e.scan)) return {movedSelection(view.layout(), selected, *move)};
      return {selected};
    case KeyEvent::Kind::mouse:
      // The wheel moves the selection by one row of names, not the view: the view scrolls only
      // once the selection would leave it.
      if (e.mouse == KeyEvent::Mouse::wheelUp) return {movedSelection(view.layout(), selected, Move::up)};
      if (e.mouse == KeyEvent::Mouse::wheelDown) return {movedSelection(view.layout(), selected, Move::down)};
      if (e.mouse == KeyEvent::Mouse::press && e.button == 0) {
        // A click selects; a click on the selected name (a double click) picks it.
        if (std::optional<int> index = view.indexAtScreen(e.row, e.col)) return {*index, *index == selected};
      }
      return {selected};
    default:
      return {selected};
  }
}

std::optional<Text> runListing(Platform& p, const DirectoryListing& listing) {
  // While the listing is shown: the key summary on the status line, the
  // cursor hidden and the mouse reported; all given back however it ends.
  SavedRow savedStatus(p.screen);
  auto showKeys = [&p] { p.screen.fillRow({p.screen.statusRow(), 0}, p.screen.cols(), keySummary, summaryAttribute); };
  // Must come after the row is saved above, or the summary itself would be what is put back at the
  // end.
  showKeys();
  p.screen.setCursorVisible(false);
  p.terminal.setMouseReporting(true);
  ScopeGuard giveBack([&p] {
    p.screen.setCursorVisible(true);
    p.terminal.setMouseReporting(false);
  });
  ListingView view(p.screen, listing);
  // The first name starts out selected, so a single click on it already picks it.
  int selected = 0;
  // The callback refers to view and selected, so it is declared after both and destroyed before
  // them. It lays out before it draws, because drawing uses the rectangle and columns that layOut
  // computes.
  WindowRedraw redraw(p.screen, [&] {
    showKeys();
    view.layOut();
    view.draw(selected);
  });
  while (true) {
    // Drawing before each wait brings the selection into view and keeps the scroll position that a
    // click is resolved against equal to what was drawn.
    view.draw(selected);
    const Step step = onEvent(p.keyboard.readEvent(), view, listing.names, selected);
    if (step.cancelled) return std::nullopt;
    selected = step.selected;
    if (step.picked) {
      view.draw(selected);
      return listing.names[selected];
    }
  }
}

}  // namespace

std::optional<Text> pickFile(const Text& directory, const Text& mask) {
  platform().keyboard.pollKeyboard();
  const DirectoryListing listing = listDirectory(directory, mask);
  // runListing relies on at least one name: it starts at index 0 and reads names[selected] on
  // Enter, which an empty list does not have.
  if (listing.names.empty()) return std::nullopt;
  Platform& p = platform();
  std::optional<Text> picked = runListing(p, listing);
  // By now runListing has returned and its locals have put back the status row and the cursor, so
  // what is presented is the restored state.
  p.screen.present();
  return picked;
}

}  // namespace vorn
