// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/controller_fixture.h"

#include <utility>

namespace vellumix::testing {

// Sets up a home, settings and album store for each test, and a controller over them on request.
// SetUp() must run first, since MakeAlbums() and MakeBrowse() use the objects it creates.
void ControllerFixture::SetUp() {
  home_ = std::make_unique<TestHome>();
  settings_store_ = std::make_unique<SettingsStore>("vellumix");
  settings_store_->ReplaceList(SettingsList::kFormats, {"*.mp3"});
  settings_ = Settings();
  store_ = std::make_unique<AlbumStore>();
}

void ControllerFixture::TearDown() {
  // The controller was given raw pointers to the store and settings, so it goes while they still
  // exist.
  browse_.reset();
  home_.reset();
}

void ControllerFixture::MakeAlbums(
    std::initializer_list<const char*> names,
    std::initializer_list<std::string_view> files) const {
  for (const char* album : names) {
    const std::string folder = std::string("music/") + album;
    for (std::string_view file : files) {
      home_->MakeFile(folder + "/" + std::string(file));
    }
    auto record = std::make_shared<AlbumRecord>();
    record->folder_path = home_->Path(folder);
    std::string name = album;
    // Just the first slash is replaced: "A/B/C" becomes album "A - B/C" in folder music/A/B/C.
    if (const size_t slash = name.find('/'); slash != std::string::npos) {
      name.replace(slash, 1, " - ");
    }
    store_->AddAlbum(name, record);
  }
}

void ControllerFixture::MakeBrowse(
    const AlbumTreeModel* tree, ContentsModel* contents,
    std::function<bool(const std::string&)> check_album_folder) {
  if (!check_album_folder) {
    check_album_folder = [](const std::string&) { return true; };
  }
  browse_ = std::make_unique<BrowseController>(BrowseController::Context{
      store_.get(), tree, contents, settings_store_.get(), &settings_,
      std::move(check_album_folder)});
}

}  // namespace vellumix::testing
