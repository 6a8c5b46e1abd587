#include "tests/support/allocation_hook.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_count{0};
std::atomic<long> g_failAt{-1}; // allocations left before the armed failure; -1 unarmed
std::atomic<bool> g_everyLater{false};
std::atomic<bool> g_failed{false};

// Returns null when the allocation is to fail.
void *Allocate(std::size_t n) noexcept {
    ++g_count;
    long left = g_failAt.load();
    if (left == 0) {
        if (!g_everyLater.load()) g_failAt.store(-1);
        g_failed.store(true);
        return nullptr;
    }
    if (left > 0) g_failAt.store(left - 1);
    return std::malloc(n ? n : 1);
}
} // namespace

namespace scd_test {
long AllocationCount() { return g_count.load(); }
void FailAllocation(long n, bool everyLater) {
    if (n < 0) { // disarm; whether a failure was delivered stays readable
        g_failAt.store(-1);
        return;
    }
    g_everyLater.store(everyLater);
    g_failed.store(false);
    g_failAt.store(n);
}
bool AllocationFailed() { return g_failed.load(); }
} // namespace scd_test

// Every form goes through malloc and free, so that each allocation and its release meet in the
// same allocator; out of line, so that the compiler does not pair a new-expression with free().
__attribute__((noinline)) void *operator new(std::size_t n) {
    if (void *p = Allocate(n)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void *operator new[](std::size_t n) { return operator new(n); }
__attribute__((noinline)) void *operator new(std::size_t n, const std::nothrow_t &) noexcept {
    return Allocate(n);
}
__attribute__((noinline)) void *operator new[](std::size_t n, const std::nothrow_t &) noexcept {
    return Allocate(n);
}
__attribute__((noinline)) void operator delete(void *p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void *p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void *p, std::size_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void *p, const std::nothrow_t &) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete[](void *p, const std::nothrow_t &) noexcept {
    std::free(p);
}
