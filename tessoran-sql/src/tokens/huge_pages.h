#pragma once
// Page-size advice for the tokenizer's large buffers.
#include <cstddef>

namespace tessoran::tokens {

// Asks the kernel to back a large, freshly reserved buffer with huge pages, so that filling it
// takes one page fault per two megabytes instead of one per four kilobytes. Only whole pages
// inside the buffer are affected; small buffers, and systems without the advice, are left alone.
void advise_huge_pages(void* data, size_t bytes);

}  // namespace tessoran::tokens
