#pragma once

// Counts heap allocations while `counting` is set. Include in exactly one source file
// of a benchmark program: it replaces the C allocator entry points of that program.

#include <cstddef>

#ifdef PEXO_COUNT_ALLOCATIONS
// Qt containers allocate with malloc, not operator new, so count at malloc itself.
extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void __libc_free(void *);
}

namespace {
bool counting = false;
long allocations = 0;
} // namespace

extern "C" void *malloc(size_t size)
{
    allocations += counting;
    return __libc_malloc(size);
}

extern "C" void *calloc(size_t count, size_t size)
{
    allocations += counting;
    return __libc_calloc(count, size);
}

extern "C" void *realloc(void *pointer, size_t size)
{
    allocations += counting;
    return __libc_realloc(pointer, size);
}

extern "C" void free(void *pointer)
{
    __libc_free(pointer);
}
#endif
