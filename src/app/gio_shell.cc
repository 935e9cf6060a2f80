// SPDX-License-Identifier: GPL-3.0-or-later
// GIO's headers use the word "signals"; they come before anything of Qt's.
#include "app/gio_shell.h"

#include <gio/gio.h>

#include <memory>
#include <vector>

#include "playback/player.h"

namespace vellumix {
namespace {

// Opens URIs and files with the desktop's default applications, queues a path in the default
// playlist application and describes the one for audio/mpeg. OpenUri leaves the choice of
// application to GIO; the other methods look it up by content type on each call and keep nothing
// between calls. True means that the launch or spawn succeeded, not that the application could use
// what it got.
struct Unref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using Owned = std::unique_ptr<T, Unref>;

constexpr char kPlaylistType[] = "audio/x-mpegurl";

// GIO may return null for a missing string, and a std::string must not be built from null; it
// becomes empty.
std::string Text(const char* text) { return text ? text : ""; }

bool Launch(GAppInfo* app, const std::string& path) {
  Owned<GFile> file(g_file_new_for_path(path.c_str()));
  // A one-node list on the stack: the launch does not take it over, so only the GFile needs
  // releasing, which `file` does.
  GList files = {file.get(), nullptr, nullptr};
  GError* error = nullptr;
  // GIO expands the desktop entry's field codes; no shell is involved.
  const gboolean launched = g_app_info_launch(app, &files, nullptr, &error);
  if (error != nullptr) g_error_free(error);
  return launched != FALSE;
}

}  // namespace

bool GioShell::OpenUri(const std::string& uri) {
  GError* error = nullptr;
  const gboolean launched =
      g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error);
  if (error != nullptr) g_error_free(error);
  return launched != FALSE;
}

bool GioShell::OpenFile(const std::string& path,
                        const std::string& content_type) {
  std::string type = content_type;
  if (type.empty()) {
    // With no data passed, the guess rests on the name alone.
    gchar* guessed = g_content_type_guess(path.c_str(), nullptr, 0, nullptr);
    type = Text(guessed);
    g_free(guessed);
  }
  Owned<GAppInfo> app(g_app_info_get_default_for_type(type.c_str(), FALSE));
  if (!app) return false;
  return Launch(app.get(), path);
}

bool GioShell::Enqueue(const std::string& path) {
  Owned<GAppInfo> app(g_app_info_get_default_for_type(kPlaylistType, FALSE));
  if (!app) return false;
  const std::optional<std::vector<std::string>> command =
      EnqueueCommand(Text(g_app_info_get_executable(app.get())), path);
  if (!command) return false;
  // An argument vector: no shell parses the path.
  std::vector<gchar*> argv;
  // These pointers lead into the strings of `command`, which must stay alive and unchanged until
  // the spawn.
  for (const std::string& argument : *command) {
    argv.push_back(const_cast<gchar*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  GError* error = nullptr;
  const gboolean spawned =
      g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr,
                    nullptr, nullptr, &error);
  if (error != nullptr) g_error_free(error);
  return spawned != FALSE;
}

PlayerInfo GioShell::DefaultPlayer() {
  PlayerInfo player;
  Owned<GAppInfo> app(g_app_info_get_default_for_type("audio/mpeg", FALSE));
  if (!app) return player;
  player.found = true;
  // Copied, since `app` owns the text and is released on return.
  player.command_line = Text(g_app_info_get_commandline(app.get()));
  player.name = Text(g_app_info_get_display_name(app.get()));
  player.executable = Text(g_app_info_get_executable(app.get()));
  return player;
}

}  // namespace vellumix
