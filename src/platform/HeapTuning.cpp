/*
 * Keeps large page buffers inside the heap: no fresh mapping per page, no trimming back.
 */
#include "platform/HeapTuning.h"

#include <malloc.h>

namespace platform {

void tuneHeapForPageImages()
{
    mallopt(M_MMAP_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
}

} // namespace platform
