#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {

// SDL and the OpenGL driver leave a few blocks behind when a window closes
// (any SDL program does); under LeakSanitizer they are not ours to report.
// Hold one of these for as long as a window is open.
class DriverAllocations {
 public:
#if defined(__SANITIZE_ADDRESS__)
  DriverAllocations() { __lsan_disable(); }
  ~DriverAllocations() { __lsan_enable(); }
#else
  DriverAllocations() {}
#endif
};

}  // namespace platform
