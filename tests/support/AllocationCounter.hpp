// Counts heap allocations made while a counter is alive, for tests that a hot
// path allocates nothing. Linking this file replaces the global allocation
// functions of the test executable (with plain malloc/free when not counting).
#pragma once

namespace testing_support {

class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  // Stops counting and returns the allocations made since construction.
  long stop();
};

}  // namespace testing_support
