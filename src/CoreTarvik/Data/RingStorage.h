#pragma once

#include <cstdlib>
#include <new>
#include <vector>

/// Hands out memory that is zero without having been written, so a page of it costs nothing until it is used.
/// For values whose default is all zero bits.
template <class Value>
struct ZeroedAllocator {
    using value_type = Value;

    ZeroedAllocator() = default;
    template <class Other>
    explicit ZeroedAllocator(const ZeroedAllocator<Other>&)
    {
    }

    [[nodiscard]] static Value* allocate(std::size_t count)
    {
        if (void* memory = std::calloc(count, sizeof(Value)))
            return static_cast<Value*>(memory);
        throw std::bad_alloc();
    }
    static void deallocate(Value* memory, std::size_t) { std::free(memory); }
    static void construct(Value*) {}

    bool operator==(const ZeroedAllocator&) const = default;
};

/// The entries of a ring, which can run to hundreds of megabytes and is often far from full. Make it at its size:
/// resizing one does not clear what it held.
template <class Value>
using RingStorage = std::vector<Value, ZeroedAllocator<Value>>;
