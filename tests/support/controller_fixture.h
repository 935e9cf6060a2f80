// SPDX-License-Identifier: GPL-3.0-or-later
// The parts a controller test builds around the class it tries: a private
// home and settings file, real album folders in a store, and a
// BrowseController over them.
#ifndef VELLUMIX_TESTS_SUPPORT_CONTROLLER_FIXTURE_H_
#define VELLUMIX_TESTS_SUPPORT_CONTROLLER_FIXTURE_H_

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "app/browse_controller.h"
#include "library/album_store.h"
#include "library/album_tree_model.h"
#include "library/contents.h"
#include "settings/settings.h"
#include "support/test_home.h"

namespace vellumix::testing {

// A test class derives from it next to QObject, calls SetUp() from init()
// and TearDown() from cleanup().
class ControllerFixture {
 protected:
  // A fresh home whose settings file reads "*.mp3" files, the default
  // settings and an empty album store.
  void SetUp();
  // Drops the controller, then removes the home.
  void TearDown();

  // Adds each album to the store as folder music/<name> holding `files`
  // (empty). A name "Artist/Title" is the folder music/Artist/Title of
  // album "Artist - Title".
  void MakeAlbums(std::initializer_list<const char*> names,
                  std::initializer_list<std::string_view> files = {
                      "01 - One.mp3"}) const;
  // The controller over the store, `tree` and `contents`; without
  // `check_album_folder`, every album folder is there.
  void MakeBrowse(
      const AlbumTreeModel* tree, ContentsModel* contents,
      std::function<bool(const std::string&)> check_album_folder = {});

  std::unique_ptr<TestHome> home_;
  std::unique_ptr<SettingsStore> settings_store_;
  Settings settings_;
  std::unique_ptr<AlbumStore> store_;
  std::unique_ptr<BrowseController> browse_;
};

}  // namespace vellumix::testing

#endif  // VELLUMIX_TESTS_SUPPORT_CONTROLLER_FIXTURE_H_
