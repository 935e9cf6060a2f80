#include "library/scan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <utility>

#include "common/path.h"

namespace vellumix {
namespace {

constexpr size_t kBatchSize = 256;
constexpr auto kBatchInterval = std::chrono::milliseconds(20);
// Seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t kEpochDifference = 11644473600LL;

struct FolderId {
  dev_t device;
  ino_t inode;
  bool operator==(const FolderId& other) const {
    return device == other.device && inode == other.inode;
  }
};

// Reads every entry of the open folder `fd`; takes no ownership of it.
bool ReadListing(int fd, std::vector<ListedEntry>* listing) {
  const int own = dup(fd);
  if (own < 0) return false;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(fdopendir(own), closedir);
  if (!dir) {
    close(own);
    return false;
  }
  listing->clear();
  while (const dirent* entry = readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool is_folder = entry->d_type == DT_DIR;
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      // Only links and file systems without entry types cost a stat; a link
      // to a folder counts as a folder.
      struct stat info;
      is_folder =
          fstatat(fd, entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
    }
    listing->push_back({std::string(name), is_folder});
  }
  return true;
}

uint32_t FolderTimeOf(int fd) {
  struct statx info;
  if (statx(fd, "", AT_EMPTY_PATH, STATX_BTIME | STATX_MTIME, &info) != 0) {
    return 0;
  }
  const statx_timestamp& when =
      (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime;
  return FolderTimeFromUnix(when.tv_sec, when.tv_nsec);
}

class Walker {
 public:
  Walker(const ScanSettings& settings, std::stop_token stop,
         const AlbumBatchSink& deliver)
      : settings_(settings),
        stop_(std::move(stop)),
        deliver_(deliver),
        last_delivery_(std::chrono::steady_clock::now()) {}

  void Walk(const std::string& root) {
    const int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    std::vector<ListedEntry> listing;
    if (Enter(fd) && ReadListing(fd, &listing)) {
      // The root level's parent name is the root path as entered.
      ScanFolder(fd, root, listing, root, nullptr);
    }
    close(fd);
    Flush();
  }

 private:
  // Pushes the folder's identity on the walk stack; false for a folder that
  // is already being walked, which only a link loop can reach.
  bool Enter(int fd) {
    struct stat info;
    if (fstat(fd, &info) != 0) return false;
    const FolderId id{info.st_dev, info.st_ino};
    for (const FolderId& open : walking_) {
      if (open == id) return false;
    }
    walking_.push_back(id);
    return true;
  }

  void ScanFolder(int fd, const std::string& path,
                  const std::vector<ListedEntry>& listing,
                  const std::string& parent_name, const std::string* special) {
    for (const ListedEntry& entry : listing) {
      if (stop_.stop_requested()) return;
      if (entry.name.front() == '.' || !entry.is_folder) continue;
      const int child =
          openat(fd, entry.name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (child < 0) continue;
      std::vector<ListedEntry> child_listing;
      if (Enter(child)) {
        if (ReadListing(child, &child_listing)) {
          ScanEntry(child, JoinPath(path, entry.name), entry.name,
                    child_listing, parent_name, special);
        }
        walking_.pop_back();
      }
      close(child);
    }
  }

  void ScanEntry(int fd, const std::string& path, const std::string& name,
                 const std::vector<ListedEntry>& listing,
                 const std::string& parent_name, const std::string* special) {
    const int format = FindAlbumFormat(listing, settings_.formats);
    if (format >= 0) {
      auto record = std::make_shared<AlbumRecord>();
      record->folder_path = path;
      record->format_index = static_cast<uint32_t>(format);
      record->folder_time = FolderTimeOf(fd);
      batch_.push_back(
          {AlbumDisplayName(settings_.scheme_album, name, parent_name, special),
           std::move(record)});
      MaybeFlush();
      return;
    }
    const std::string* inner = special;
    if (inner == nullptr) {
      for (const std::string& candidate : settings_.specials) {
        if (candidate == name) {  // exact bytes, case counts
          inner = &candidate;
          break;
        }
      }
    }
    ScanFolder(fd, path, listing, name, inner);
  }

  static std::string JoinPath(const std::string& folder,
                              const std::string& name) {
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
  }

  void MaybeFlush() {
    const auto now = std::chrono::steady_clock::now();
    if (batch_.size() >= kBatchSize || now - last_delivery_ >= kBatchInterval) {
      Flush();
      last_delivery_ = now;
    }
  }

  void Flush() {
    if (batch_.empty() || stop_.stop_requested()) return;
    deliver_(std::exchange(batch_, {}));
  }

  const ScanSettings& settings_;
  std::stop_token stop_;
  const AlbumBatchSink& deliver_;
  std::vector<AlbumEntry> batch_;
  std::chrono::steady_clock::time_point last_delivery_;
  std::vector<FolderId> walking_;
};

}  // namespace

int FindAlbumFormat(const std::vector<ListedEntry>& listing,
                    const std::vector<std::string>& formats) {
  for (size_t k = 0; k < formats.size(); ++k) {
    for (const ListedEntry& entry : listing) {
      if (MatchesFindMask(entry.name, formats[k])) return static_cast<int>(k);
    }
  }
  return -1;
}

std::string AlbumDisplayName(int32_t scheme_album, const std::string& name,
                             const std::string& parent_name,
                             const std::string* special) {
  if (scheme_album == 1) {
    if (special != nullptr)
      return *special + " : " + parent_name + " - " + name;
    return parent_name + " - " + name;
  }
  if (special != nullptr) return *special + " : " + name;
  return name;
}

uint32_t FolderTimeFromUnix(int64_t seconds, uint32_t nanoseconds) {
  const int64_t since_1601 = seconds + kEpochDifference;
  if (since_1601 < 0) return 0;
  const uint64_t ticks =
      static_cast<uint64_t>(since_1601) * 10000000u + nanoseconds / 100u;
  return static_cast<uint32_t>(ticks >> 32);
}

void ScanRoot(const std::string& root, const ScanSettings& settings,
              std::stop_token stop, const AlbumBatchSink& deliver) {
  Walker(settings, std::move(stop), deliver).Walk(root);
}

bool ListFolder(const std::string& path, std::vector<ListedEntry>* listing) {
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool listed = ReadListing(fd, listing);
  close(fd);
  return listed;
}

}  // namespace vellumix
