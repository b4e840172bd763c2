// Base of plain objects of which the application run holds one, made on first
// use and never replaced.
#pragma once

namespace accretion {

template <class T>
class Singleton {
 public:
  static T& Instance() {
    static T instance;
    return instance;
  }

 protected:
  Singleton() = default;
};

}  // namespace accretion
