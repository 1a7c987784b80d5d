#pragma once
// The median of a benchmark's timed turns: the middle one once sorted (the upper of the two
// middle ones for an even count), 0 when there are none.
#include <algorithm>
#include <vector>

namespace turni {

inline double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace turni
