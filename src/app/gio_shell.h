// SPDX-License-Identifier: GPL-3.0-or-later
// The Shell of a real desktop, through GIO.
#ifndef VELLUMIX_APP_GIO_SHELL_H_
#define VELLUMIX_APP_GIO_SHELL_H_

#include "common/shell.h"

namespace vellumix {

class GioShell : public Shell {
 public:
  bool OpenUri(const std::string& uri) override;
  bool OpenFile(const std::string& path,
                const std::string& content_type) override;
  bool Enqueue(const std::string& path) override;
  PlayerInfo DefaultPlayer() override;
};

}  // namespace vellumix

#endif  // VELLUMIX_APP_GIO_SHELL_H_
