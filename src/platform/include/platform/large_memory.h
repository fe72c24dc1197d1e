// Memory for buffers of megabytes that are filled once and then read through: a map's pixels,
// the points the renderer holds for a resolve. A fresh page costs a fault on its first touch, and
// a map of hundreds of megabytes has a hundred thousand 4 KiB pages; so on Linux a block of 2 MiB
// or more is asked for in 2 MiB pages (when the kernel has none to give, it is still good
// memory). Elsewhere it is plain malloc.
#pragma once

#include <cstddef>
#include <new>

namespace velmora {

// Null when the memory cannot be had. Free with FreeLarge (it is std::free).
void* AllocateLarge(std::size_t bytes) noexcept;
void FreeLarge(void* p) noexcept;

// A standard allocator over AllocateLarge, for a std::vector that may grow to megabytes.
template <class T>
struct LargeAllocator {
  using value_type = T;

  LargeAllocator() = default;
  template <class U>
  LargeAllocator(const LargeAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    void* p = AllocateLarge(n * sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t) noexcept { FreeLarge(p); }

  template <class U>
  bool operator==(const LargeAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace velmora
