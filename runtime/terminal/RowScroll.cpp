#include "runtime/terminal/RowScroll.h"

#include <algorithm>
#include <vector>

namespace vorn {
namespace {

// For target rows that are shown rows `shift` lower (higher when negative):
// the longest block of them, by the rows it brings to their target, if that
// beats `gain`.
std::optional<RowScroll> bestBlock(const ShownScreen& shown, const CellGrid& target, int rows, int shift,
                                   int& gain) {
  std::optional<RowScroll> best;
  int first = shift > 0 ? 0 : -shift;
  int end = shift > 0 ? rows - shift : rows;
  int blockStart = -1, blockGain = 0;
  for (int r = first; r <= end; ++r) {
    if (r < end && shown.rowShows(r + shift, target[r])) {
      if (blockStart < 0) blockStart = r, blockGain = 0;
      if (!shown.rowShows(r, target[r])) ++blockGain;
      continue;
    }
    if (blockStart >= 0 && blockGain > gain) {
      gain = blockGain;
      best = shift > 0 ? RowScroll{blockStart, r - 1 + shift, shift} : RowScroll{blockStart + shift, r - 1, shift};
    }
    blockStart = -1;
  }
  return best;
}

}  // namespace

// A scroll by `shift` gains only where it brings a differing row: one that
// brings none is not looked at further, which keeps a frame that changed a
// row or two from comparing every row at every distance.
std::optional<RowScroll> findRowScroll(const ShownScreen& shown, const CellGrid& target,
                                      const std::vector<bool>& changed) {
  const int rows = static_cast<int>(changed.size());
  std::optional<RowScroll> best;
  std::vector<int> differing;
  for (int r = 0; r < rows; ++r)
    if (changed[r]) differing.push_back(r);
  auto bringsOne = [&](int shift) {
    return std::any_of(differing.begin(), differing.end(), [&](int r) {
      return r + shift >= 0 && r + shift < rows && shown.rowShows(r + shift, target[r]);
    });
  };
  int gain = 0;
  // The shortest scrolls first: of equal gains the first found stays, so
  // one that brings every differing row ends the search.
  for (int distance = 1; distance < rows && gain < static_cast<int>(differing.size()); ++distance) {
    for (int shift : {distance, -distance}) {
      if (!bringsOne(shift)) continue;
      if (auto block = bestBlock(shown, target, rows, shift, gain)) best = block;
    }
  }
  return best;
}

}  // namespace vorn
