#include "runtime/engine/LineIndex.h"

#include <algorithm>
#include <bit>

namespace vorn {

void LineIndex::reset(std::size_t storageSize) {
  tree_.assign(storageSize / blockSize_ + 2, 0);
  total_ = 0;
}

void LineIndex::add(std::size_t block, long count) {
  total_ += static_cast<std::size_t>(count);  // wraps back for negative counts
  for (std::size_t i = block + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += static_cast<std::size_t>(count);
}

std::size_t LineIndex::before(std::size_t block) const {
  std::size_t sum = 0;
  for (std::size_t i = std::min(block, tree_.size() - 1); i > 0; i &= i - 1) sum += tree_[i];
  return sum;
}

LineIndex::Spot LineIndex::holding(std::size_t n) const {
  // Descends the tree: `pos` blocks with at most `n` line feeds in them so far.
  std::size_t pos = 0;
  std::size_t sum = 0;
  for (std::size_t step = std::bit_floor(tree_.size() - 1); step > 0; step >>= 1) {
    std::size_t next = pos + step;
    if (next < tree_.size() && sum + tree_[next] <= n) {
      pos = next;
      sum += tree_[next];
    }
  }
  return {pos, sum};
}

}  // namespace vorn
