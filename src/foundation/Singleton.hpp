// Base of plain objects of which each application run holds one, made on
// first use, never replaced, and destroyed with the run (its runState): a new
// run starts with a new one. Outside any run (unit tests of plain code) one
// instance of the process stands in.
#pragma once

#include "platform/core/Runtime.hpp"

#include <memory>

namespace accretion {

template <class T>
class Singleton {
 public:
  static T& Instance() {
    platform::Runtime* run = platform::Runtime::current();
    if (!run) {
      static T outsideAnyRun;
      return outsideAnyRun;
    }
    return run->runState<T>([] { return std::unique_ptr<T>(new T()); });
  }

 protected:
  Singleton() = default;
};

}  // namespace accretion
