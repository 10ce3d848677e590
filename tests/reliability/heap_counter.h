#pragma once

namespace reliability {

// Blocks allocated with operator new and not yet deleted, in a program that
// links heap_counter.cpp (which replaces the global operators new and delete).
long liveHeapBlocks();

}  // namespace reliability
