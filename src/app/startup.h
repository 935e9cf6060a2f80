// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up: settings, the MainWindow at its saved place, and how it is
// first shown.
#ifndef VELLUMIX_APP_STARTUP_H_
#define VELLUMIX_APP_STARTUP_H_

#include <QSize>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "library/library_files.h"

namespace vellumix {

struct StartupOptions {
  std::string program_name;
  std::vector<std::string> arguments;  // arguments[0] is the program
  QSize screen;
  Services services;
  // The album cache, read from before the application was made; may be
  // null.
  std::shared_ptr<AlbumCacheReadAhead> album_cache_ahead;
};

// While it lives, the heaps of new threads grow in large steps. The start's
// threads make tens of thousands of small allocations each, and a heap that
// grows page by page changes the process's mappings at every page, which
// stops the page faults of every other thread for a moment.
class StartupHeapGrowth {
 public:
  StartupHeapGrowth();
  ~StartupHeapGrowth();  // back to the system's steps
  StartupHeapGrowth(const StartupHeapGrowth&) = delete;
  StartupHeapGrowth& operator=(const StartupHeapGrowth&) = delete;
};

// Runs the start-up up to the message loop. Null when the first run was
// cancelled or the program was uninstalled during the start: the program then
// ends with code 0.
std::unique_ptr<MainWindow> StartUp(const StartupOptions& options);

}  // namespace vellumix

#endif  // VELLUMIX_APP_STARTUP_H_
