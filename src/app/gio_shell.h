// The Shell of a real desktop, through GIO.
#ifndef VELLUMIX_APP_GIO_SHELL_H_
#define VELLUMIX_APP_GIO_SHELL_H_

#include "common/shell.h"

namespace vellumix {

class GioShell : public Shell {
 public:
  bool OpenUri(const std::string& uri) override;
};

}  // namespace vellumix

#endif  // VELLUMIX_APP_GIO_SHELL_H_
