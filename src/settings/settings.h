// SPDX-License-Identifier: GPL-3.0-or-later
// The settings store: one QSettings file per program name under the maker's
// folder, and the in-memory copies the program runs on.
#ifndef VELLUMIX_APP_SETTINGS_H_
#define VELLUMIX_APP_SETTINGS_H_

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vellumix {

inline constexpr char kMakerName[] = "Orskelt";
inline constexpr int32_t kSettingsVersion = 117;  // stored as "Version"
inline constexpr size_t kPicNameMaxBytes = 49;
// The thumbnail edge the Options dialog offers.
inline constexpr int32_t kThumbSizeMin = 50;
inline constexpr int32_t kThumbSizeMax = 500;
// The cover window's wheel shrinks it while it is at least 30 pixels, by 10.
inline constexpr int32_t kPicSizeMin = 20;

// Stored as "DefaultView".
enum class View : int32_t { kTree = 0, kList = 1, kJukebox = 2 };

// Stored as "TrayAction"; any value other than 0 and 1 means random tracks.
enum class TrayAction : int32_t {
  kPopupMenu = 0,
  kRandomAlbum = 1,
  kRandomTracks = 2,
};

// The values held in memory for the whole run. Each member's initialiser is
// the setting's default; kNumberSettings gives its stored name.
struct Settings {
  int32_t scheme_track = 0;
  int32_t scheme_album = 0;
  int32_t remove_the = 0;
  int32_t thumb_show = 1;
  int32_t thumb_size = 120;
  int32_t thumb_click = 1;
  int32_t enqueue = 0;
  int32_t min_tray = 1;
  int32_t default_view = 0;  // the current view, see View
  int32_t pic_size = 200;
  int32_t pic_show = 1;
  int32_t cache = 0;
  int32_t tray_action = 0;  // see TrayAction
  std::string pic_name = "folder.jpg";
  int32_t splitter_position = 0;  // "xSep", read by the start-up
};

struct NumberSetting {
  const char* name;
  int32_t Settings::*member;
};

// In the order in which the first run writes them and every start reads them.
inline constexpr NumberSetting kNumberSettings[] = {
    {"SchemeTrack", &Settings::scheme_track},
    {"SchemeAlbum", &Settings::scheme_album},
    {"RemoveThe", &Settings::remove_the},
    {"ThumbShow", &Settings::thumb_show},
    {"ThumbSize", &Settings::thumb_size},
    {"ThumbClick", &Settings::thumb_click},
    {"Enqueue", &Settings::enqueue},
    {"MinTray", &Settings::min_tray},
    {"DefaultView", &Settings::default_view},
    {"PicSize", &Settings::pic_size},
    {"PicShow", &Settings::pic_show},
    {"Cache", &Settings::cache},
    {"TrayAction", &Settings::tray_action},
};

// The list-valued settings, each a group of entries "0", "1", ...
// kStorefronts names the hosts ("host" or "host:port") of the cover
// download's storefront exchange.
enum class SettingsList { kPaths, kSpecial, kFormats, kStorefronts };

enum class Access { kWrite = 0, kRead = 1 };

// The executable's file name without folder and extension.
std::string ProgramName(std::string_view executable_path);

// Names the settings file of one program name. Every access opens the file
// afresh, so any thread may use a store; copies of a store share the lock
// that keeps a list whole while it is replaced.
class SettingsStore {
 public:
  explicit SettingsStore(std::string program_name);

  const std::string& program_name() const { return program_name_; }

  // Reads or writes one value; true on success. A failed read leaves the
  // data untouched, which is how defaults survive missing or garbage values.
  bool SettingAccess(Access access, std::string_view name,
                     int32_t* number) const;
  bool SettingAccess(Access access, std::string_view name,
                     std::string* text) const;

  // Writes one number; a failure passes silently, as every settings write.
  void WriteNumber(std::string_view name, int32_t value) const;

  // Reads or writes entry `index` of `list`.
  bool ListSettingAccess(Access access, SettingsList list, int index,
                         std::string* text) const;

  // The entries from "0" up to the first one that cannot be read.
  std::vector<std::string> ReadList(SettingsList list) const;

  // Deletes the list and writes `entries` from "0", in one write. A
  // ReadList of a copy of this store on another thread sees the old list or
  // the new one, never a mix.
  void ReplaceList(SettingsList list,
                   const std::vector<std::string>& entries) const;

  void RemoveValue(std::string_view name) const;

  // The settings file, and the maker's folder that holds it.
  std::string FilePath() const;
  std::string MakerFolder() const;

 private:
  friend class SettingsReader;
  std::string program_name_;
  // QSettings shows unsynced changes to every reader in the process.
  std::shared_ptr<std::mutex> list_lock_ = std::make_shared<std::mutex>();
};

// Reads several values of a store through one opening of its file, as
// one snapshot: a start's many reads then cost one look at the file.
class SettingsReader {
 public:
  explicit SettingsReader(const SettingsStore& store);
  ~SettingsReader();
  SettingsReader(const SettingsReader&) = delete;
  SettingsReader& operator=(const SettingsReader&) = delete;

  // As SettingsStore::SettingAccess reads.
  bool Read(std::string_view name, int32_t* number) const;
  bool Read(std::string_view name, std::string* text) const;
  // As SettingsStore::ReadList, kept whole against a ReplaceList.
  std::vector<std::string> ReadList(SettingsList list) const;

 private:
  class Open;
  std::unique_ptr<Open> open_;
  std::shared_ptr<std::mutex> list_lock_;
};

// Deletes the settings of every program name of the maker, and the maker's
// folder when nothing else is left in it.
void DeleteSettingsTree(const SettingsStore& store);

}  // namespace vellumix

#endif  // VELLUMIX_APP_SETTINGS_H_
