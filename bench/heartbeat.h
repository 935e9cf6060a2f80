// SPDX-License-Identifier: GPL-3.0-or-later
// How long the window thread is blocked at a time: a 1 ms timer records the
// longest gap between its ticks.
#ifndef VELLUMIX_BENCH_HEARTBEAT_H_
#define VELLUMIX_BENCH_HEARTBEAT_H_

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <algorithm>

namespace vellumix::bench {

class Heartbeat {
 public:
  Heartbeat() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const qint64 now = clock_.nsecsElapsed();
      longest_ = std::max(longest_, now - last_);
      last_ = now;
    });
  }
  // From now on; the gaps before are forgotten.
  void Start() {
    clock_.start();
    last_ = 0;
    longest_ = 0;
    timer_.start(1);
  }
  void Stop() { timer_.stop(); }
  double LongestMs() const { return static_cast<double>(longest_) / 1e6; }

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0;
  qint64 longest_ = 0;
};

// Runs the event loop for `ms`, waiting for events rather than sleeping
// between them as QTest::qWait does (up to 10 ms at a time, which the
// heartbeat would count as a block of the window thread).
inline void RunEventsFor(int ms) {
  QElapsedTimer clock;
  clock.start();
  QTimer end;
  end.setSingleShot(true);
  // A coarse timer may fire early; with nothing else due, the loop would
  // then wait for ever.
  end.setTimerType(Qt::PreciseTimer);
  end.start(ms);
  while (clock.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

}  // namespace vellumix::bench

#endif  // VELLUMIX_BENCH_HEARTBEAT_H_
