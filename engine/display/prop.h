#pragma once
// A display property: reads like a plain field, and marks the display changed on every
// write that changes its value, so the renderer can skip frames where nothing changed.

#include <cstdint>

namespace engine {

// Bumped by every change of any display property or of the tree itself.
std::uint64_t displayGeneration();
void markDisplayChanged();

template <class T>
class Prop {
 public:
  Prop() = default;
  Prop(const T& v) : v_(v) {}
  Prop(const Prop&) = default;

  Prop& operator=(const T& v) {
    if (!(v_ == v)) {
      v_ = v;
      markDisplayChanged();
    }
    return *this;
  }
  Prop& operator=(const Prop& o) { return *this = o.v_; }

  operator const T&() const { return v_; }
  const T& get() const { return v_; }
  const T* operator->() const { return &v_; }

  template <class U>
  Prop& operator+=(const U& d) {
    return *this = static_cast<T>(v_ + d);
  }
  template <class U>
  Prop& operator-=(const U& d) {
    return *this = static_cast<T>(v_ - d);
  }
  template <class U>
  Prop& operator*=(const U& d) {
    return *this = static_cast<T>(v_ * d);
  }

 private:
  T v_{};
};

}  // namespace engine
