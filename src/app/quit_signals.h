// SPDX-License-Identifier: GPL-3.0-or-later
// Ends the program the way Exit does when the session, a terminal or a
// test asks it to with SIGTERM, SIGINT or SIGHUP: the album cache and the
// window's place are saved and the program ends with code 0.
#ifndef VELLUMIX_APP_QUIT_SIGNALS_H_
#define VELLUMIX_APP_QUIT_SIGNALS_H_

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace vellumix {

class QuitSignals : public QObject {
  Q_OBJECT

 public:
  // `quit` runs on the window thread, once per signal received.
  explicit QuitSignals(std::function<void()> quit, QObject* parent = nullptr);
  ~QuitSignals() override;

 private:
  std::function<void()> quit_;
  int fds_[2] = {-1, -1};
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace vellumix

#endif  // VELLUMIX_APP_QUIT_SIGNALS_H_
