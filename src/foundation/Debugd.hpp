// A logging facade whose every operation does nothing: diagnostics go to the
// platform's log directly.
#pragma once

namespace accretion {

class Debugd {
 public:
  template <class A>
  static void Log(const A&) {}
  template <class A>
  static void LogError(const A&) {}
  template <class A>
  static void LogWarning(const A&) {}
  template <class A, class B>
  static void LogWarning(const A&, const B&) {}
  template <class A, class B>
  static void DrawLine(const A&, const B&) {}
  template <class A, class B, class C>
  static void DrawLine(const A&, const B&, const C&) {}
};

}  // namespace accretion
