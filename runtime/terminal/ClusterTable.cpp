#include "runtime/terminal/ClusterTable.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/core/Graphemes.h"

namespace vorn {

namespace {

constexpr std::size_t longestCluster = 64;  // bytes: a family of four with skin tones takes 41
// Far more characters than a screen or a text shows; a bound on what a
// text of endless distinct clusters costs.
constexpr std::size_t mostClusters = 1 << 16;

struct Cluster {
  std::string text;
  int spread = 0;
};

struct Table {
  std::vector<Cluster> clusters;
  std::unordered_map<std::string, char32_t> codes;
};

Table& table() {
  static Table instance;
  return instance;
}

// Every code point in a cell of its own, as a terminal that knows none of
// them as marks or joiners shows them.
int spreadOf(std::string_view utf8) {
  int columns = 0;
  for (std::size_t p = 0; p < utf8.size();) {
    CodePoint point = firstCodePoint(utf8.substr(p));
    columns += std::max(libraryColumns(point.c), 1);
    p += point.length;
  }
  return columns;
}

}  // namespace

std::optional<char32_t> clusterCode(std::string_view utf8) {
  if (utf8.size() > longestCluster) return std::nullopt;
  Table& t = table();
  std::string key(utf8);
  if (auto known = t.codes.find(key); known != t.codes.end()) return known->second;
  if (t.clusters.size() >= mostClusters) return std::nullopt;
  auto code = static_cast<char32_t>(firstClusterCode + t.clusters.size());
  t.clusters.push_back(Cluster{key, spreadOf(utf8)});
  t.codes.emplace(std::move(key), code);
  return code;
}

std::string_view clusterText(char32_t code) { return table().clusters[code - firstClusterCode].text; }

int clusterSpread(char32_t code) { return table().clusters[code - firstClusterCode].spread; }

}  // namespace vorn
