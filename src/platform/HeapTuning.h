#pragma once
// The process's allocator set up for page images. A page is tens of
// megabytes; by default each would be a fresh mapping whose first touch
// costs more than the work done on it. Kept in the heap (and the heap not
// trimmed back after each page), a freed page is reused by the next one.
// The program start and the benchmarks call this once, before the first page.
namespace platform {

void tuneHeapForPageImages();

} // namespace platform
