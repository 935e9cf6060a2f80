// SPDX-License-Identifier: GPL-3.0-or-later
// The seam to the desktop: the user's default applications for files,
// addresses and the player. One real implementation talks to the desktop;
// tests use a fake that records what was asked.
#ifndef VELLUMIX_COMMON_SHELL_H_
#define VELLUMIX_COMMON_SHELL_H_

#include <string>

namespace vellumix {

// The application that plays audio files by default.
struct PlayerInfo {
  bool found = false;
  std::string command_line;  // as its desktop entry gives it
  std::string name;          // its display name
  std::string executable;
};

class Shell {
 public:
  virtual ~Shell() = default;

  // Opens `uri` ("https://...", "mailto:...") with the default application
  // for it. False when nothing could be started.
  virtual bool OpenUri(const std::string& uri) = 0;

  // Opens the file or folder at `path` with the default application of
  // `content_type` (guessed from the file when empty).
  virtual bool OpenFile(const std::string& path,
                        const std::string& content_type) = 0;

  // Hands the playlist at `path` to the default player's own enqueue
  // option. False when the player has none, or it could not be started.
  virtual bool Enqueue(const std::string& path) = 0;

  // The default application for "audio/mpeg". May be called from any
  // thread.
  virtual PlayerInfo DefaultPlayer() = 0;
};

}  // namespace vellumix

#endif  // VELLUMIX_COMMON_SHELL_H_
