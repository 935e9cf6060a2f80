// The seam to the desktop: opening files and addresses with the user's
// default applications. One real implementation talks to the desktop; tests
// use a fake that records what was asked.
#ifndef VELLUMIX_COMMON_SHELL_H_
#define VELLUMIX_COMMON_SHELL_H_

#include <string>

namespace vellumix {

class Shell {
 public:
  virtual ~Shell() = default;

  // Opens `uri` ("https://...", "mailto:...", "file://...") with the default
  // application for it. False when nothing could be started.
  virtual bool OpenUri(const std::string& uri) = 0;
};

}  // namespace vellumix

#endif  // VELLUMIX_COMMON_SHELL_H_
