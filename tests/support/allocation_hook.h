#pragma once
// Replaces the global allocation functions of the test programs, to count allocations and to
// make chosen ones fail; until a test arms a failure it only counts. The support library
// provides it to every test program of the normal build. Under AddressSanitizer, whose runtime
// defines the allocation functions itself, a program gets it only when it calls one of these
// functions; the others keep the sanitizer's allocator and its new/delete checks.

namespace scd_test {

/// Allocations made through the global operator new so far, the libraries' included.
long AllocationCount();
/// Arms a failure: the allocation numbered n from now (counting from 0) throws std::bad_alloc
/// (the nothrow forms return null); with everyLater, every allocation after it fails too.
/// A negative n disarms (AllocationFailed keeps its answer).
void FailAllocation(long n, bool everyLater = false);
/// True when a failure was delivered since the failure was last armed.
bool AllocationFailed();

} // namespace scd_test
