#pragma once
// How many line feeds each fixed-size block of a gap buffer's storage holds,
// summed in a Fenwick tree: the line feeds before any block, and the block
// that holds the n-th one, take steps in the logarithm of the block count,
// so that a line number costs the same in a huge text as in a small one.
// Blocks are counted by storage position, so an edit only changes the
// blocks whose bytes it writes or the gap moves.
#include <cstddef>
#include <vector>

namespace vorn {

class LineIndex {
 public:
  explicit LineIndex(std::size_t blockSize) : blockSize_(blockSize) {}

  std::size_t blockSize() const { return blockSize_; }
  // Every count zero, for storage of `storageSize` bytes.
  void reset(std::size_t storageSize);
  // `count` line feeds more (negative: fewer) in block `block`.
  void add(std::size_t block, long count);
  // The line feeds in blocks [0, block), and in block `block`.
  std::size_t before(std::size_t block) const;
  std::size_t in(std::size_t block) const { return before(block + 1) - before(block); }
  std::size_t total() const { return total_; }

  struct Spot {
    std::size_t block;
    std::size_t before;  // line feeds in the blocks before it
  };
  // The block holding line feed number `n` (from 0); n < total().
  Spot holding(std::size_t n) const;

 private:
  std::size_t blockSize_;
  std::vector<std::size_t> tree_;  // tree_[i] sums the blocks (i - lowbit(i), i], from 1
  std::size_t total_ = 0;
};

}  // namespace vorn
