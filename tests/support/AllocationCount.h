#pragma once

#include <atomic>

namespace counting_new {
// Allocations made since the program started, counted by the operator new
// of CountingNew.h; it stays 0 in a binary that does not include that.
inline std::atomic<long> allocations{0};
}  // namespace counting_new
