#pragma once
// Engine time in milliseconds. The app runs on a real clock; tests step a virtual one.

#include <chrono>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double nowMs() const = 0;
};

class RealClock final : public Clock {
 public:
  RealClock() : start_(std::chrono::steady_clock::now()) {}
  double nowMs() const override {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
        .count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

class VirtualClock final : public Clock {
 public:
  static constexpr double kFrameMs = 1000.0 / 60.0;

  double nowMs() const override { return now_; }
  void advance(double ms) { now_ += ms; }
  void set(double ms) { now_ = ms; }

 private:
  double now_ = 0;
};

}  // namespace engine
