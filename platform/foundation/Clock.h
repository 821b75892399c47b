#pragma once
// Clocks: where the run loop, its timers, delayed calls and animations read
// the time, in seconds.
//
//   auto clock = std::make_shared<foundation::ManualClock>();  // tests
//   foundation::RunLoop::main().setClock(clock);
//   clock->advance(0.5);
//
// SystemClock is monotonic (its zero is arbitrary): use it for intervals,
// never as a calendar date. ManualClock only moves when told to; it starts
// at 0 unless given a start. Both are safe to read from any thread.

#include <atomic>

namespace foundation {

class Clock {
  public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

class SystemClock : public Clock {
  public:
    double now() const override;
};

class ManualClock : public Clock {
  public:
    explicit ManualClock(double start = 0) : now_(start) {}
    double now() const override { return now_.load(); }
    void advance(double seconds);
    void set(double t) { now_.store(t); }

  private:
    std::atomic<double> now_;
};

}  // namespace foundation
