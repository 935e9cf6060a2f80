// GIO's headers use the word "signals"; they come before anything of Qt's.
#include "app/gio_shell.h"

#include <gio/gio.h>

namespace vellumix {

bool GioShell::OpenUri(const std::string& uri) {
  GError* error = nullptr;
  const gboolean launched =
      g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error);
  if (error != nullptr) g_error_free(error);
  return launched != FALSE;
}

}  // namespace vellumix
