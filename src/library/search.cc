// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/search.h"

#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <numeric>
#include <optional>
#include <thread>
#include <utility>

#include "common/idle_threads.h"
#include "common/text.h"
#include "library/text_order.h"

namespace vellumix {
namespace {

// The SearchBox holds at most this many bytes.
constexpr size_t kSearchTextBytes = 127;

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// The subtraction wraps for bytes below 'A', so one comparison tests both ends of the range: 'Q'
// gives 16 and becomes 'q', while '[' gives 26 and stays. `to` must have room for n bytes; no
// terminator is written.
void LowerAscii(const char* from, size_t n, char* to) {
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(from[i]);
    to[i] = static_cast<char>(
        static_cast<unsigned char>(c - 'A') < 26 ? c | 0x20 : c);
  }
}

// Whether `lowered`, a lowered text, contains `word` and is longer than it.
bool Contains(std::string_view lowered, std::string_view word) {
  // Sizes are in bytes. An empty word is contained in nothing, so filtering by one removes every
  // item.
  return !word.empty() && lowered.size() > word.size() &&
         lowered.find(word) != std::string_view::npos;
}

// The reader and the line pass look at the stop request after each such
// stretch.
constexpr size_t kStopCheckBytes = size_t{4} << 20;

// False on a read error or a stop request.
bool ReadWhole(int fd, size_t size, std::string* bytes, std::stop_token stop) {
  // Grown a stretch at a time, so that no more is filled than was read.
  bytes->reserve(size);
  while (bytes->size() < size) {
    if (stop.stop_requested()) return false;
    const size_t have = bytes->size();
    bytes->resize(have + std::min(size - have, kStopCheckBytes));
    const ssize_t got = read(fd, bytes->data() + have, bytes->size() - have);
    bytes->resize(have + static_cast<size_t>(std::max<ssize_t>(got, 0)));
    if (got == 0) break;
    if (got < 0 && errno != EINTR) return false;
  }
  return true;
}

// Long lists are shared out over a few threads.
size_t PartsFor(size_t n) {
  // hardware_concurrency() may return 0 when the count is unknown; the lower bound turns that into
  // one part.
  return n < 8192
             ? 1
             : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
}

template <typename Work>
void InParts(size_t parts, const Work& work) {
  // Part 0 runs on the calling thread. The jthreads join when `helpers` is destroyed, so every
  // part has finished on return and `work` may refer to the caller's locals. Parts run at once and
  // must not write to the same data.
  std::vector<std::jthread> helpers;
  for (size_t part = 1; part < parts; ++part) helpers.emplace_back(work, part);
  work(size_t{0});
}

}  // namespace

// Some locales lower ASCII letters differently: Turkish rules turn 'I' into a dotless i. Comparing
// the whole alphabet once decides whether the byte-wise path gives the same answer as the locale.
SearchLowering::SearchLowering() {
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  ascii_as_ascii_ =
      locale_.toLower(letters) == QStringLiteral("abcdefghijklmnopqrstuvwxyz");
}

std::string SearchLowering::Lower(std::string_view text) const {
  std::string lowered(text.size(), '\0');
  if (ascii_as_ascii_ && IsAscii(text)) {
    LowerAscii(text.data(), text.size(), lowered.data());
    return lowered;
  }
  return locale_
      .toLower(
          QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())))
      .toStdString();
}

QString SearchLowering::Lower(const QString& text) const {
  return locale_.toLower(text);
}

// The cut comes after lowering, so the limit counts lowered bytes. With "foo  bar" the blanks are
// at 3 and 4: "foo" is taken, the blank at 4 starts and ends an empty word, and "bar" runs to the
// end at 8.
std::vector<std::string> SearchWords(const QString& text) {
  std::string bytes =
      CutText(SearchLowering().Lower(text).toStdString(), kSearchTextBytes);
  std::vector<std::string> words;
  if (TrimText(&bytes) == 0) return words;
  size_t at = 0;
  while (at <= bytes.size()) {
    size_t blank = bytes.find(' ', at);
    if (blank == std::string::npos) blank = bytes.size();
    if (blank > at) words.push_back(bytes.substr(at, blank - at));
    at = blank + 1;
  }
  return words;
}

TrackIndex::TrackIndex(std::string bytes, const SearchLowering& lowering,
                       std::stop_token stop)
    : bytes_(std::move(bytes)) {
  // Offsets are 32-bit: an index beyond 4 GiB is read up to there.
  if (bytes_.size() > UINT32_MAX) bytes_.resize(UINT32_MAX);
  const size_t size = bytes_.size();
  // Each line ends at a CR: the tables get their size at once, rather than
  // doubling four times over with a copy beside each.
  const size_t lines =
      static_cast<size_t>(std::count(bytes_.begin(), bytes_.end(), '\r')) + 1;
  starts_.reserve(lines);
  ends_.reserve(lines);
  album_of_.reserve(lines);
  lowered_starts_.reserve(lines);
  lowered_.resize(size + 1);
  size_t lowered_size = 0;
  size_t at = 0;
  uint32_t album = 0;
  size_t checked = 0;
  while (at < size) {
    if (at - checked >= kStopCheckBytes) {
      if (stop.stop_requested()) break;
      checked = at;
    }
    const void* cr = memchr(bytes_.data() + at, '\r', size - at);
    const size_t end = cr ? static_cast<const char*>(cr) - bytes_.data() : size;
    const uint32_t line = static_cast<uint32_t>(starts_.size());
    if (line == 0 || end == at || bytes_[at] != '\\') album = line;
    starts_.push_back(static_cast<uint32_t>(at));
    ends_.push_back(static_cast<uint32_t>(end));
    album_of_.push_back(album);
    lowered_starts_.push_back(static_cast<uint32_t>(lowered_size));
    const std::string_view text(bytes_.data() + at, end - at);
    if (lowering.ascii_as_ascii() && IsAscii(text)) {
      if (lowered_size + text.size() + 1 > lowered_.size()) {
        lowered_.resize(lowered_size + text.size() + 1);
      }
      LowerAscii(text.data(), text.size(), lowered_.data() + lowered_size);
      lowered_size += text.size();
    } else {
      const std::string lowered = lowering.Lower(text);
      if (lowered_size + lowered.size() + 1 > lowered_.size()) {
        lowered_.resize(lowered_size + lowered.size() + 1 + size / 16);
      }
      memcpy(lowered_.data() + lowered_size, lowered.data(), lowered.size());
      lowered_size += lowered.size();
    }
    lowered_[lowered_size++] = '\n';  // no word holds one
    at = end + 2;                     // the LF after the CR
  }
  lowered_.resize(lowered_size);
  // ASCII lines leave a byte a line unused: not worth a second copy of the
  // whole beside the first while it is made.
  if (lowered_.capacity() - lowered_size > lowered_size / 8) {
    lowered_.shrink_to_fit();
  }
}

// The view points into bytes_, in the file's own spelling, and is valid only while the index
// lives. A track line still has its marker.
std::string_view TrackIndex::Line(size_t i) const {
  return std::string_view(bytes_.data() + starts_[i], ends_[i] - starts_[i]);
}

std::optional<std::vector<std::string_view>> TrackIndex::AlbumTrackNames(
    std::string_view folder) const {
  std::call_once(albums_sorted_, [this] {
    for (uint32_t i = 0; i < line_count(); ++i) {
      if (IsAlbumLine(i)) sorted_albums_.push_back(i);
    }
    // Equal folders keep their file order: the first is the one found.
    std::stable_sort(
        sorted_albums_.begin(), sorted_albums_.end(),
        [this](uint32_t a, uint32_t b) { return Line(a) < Line(b); });
  });
  const auto found =
      std::lower_bound(sorted_albums_.begin(), sorted_albums_.end(), folder,
                       [this](uint32_t line, std::string_view text) {
                         return Line(line) < text;
                       });
  if (found == sorted_albums_.end() || Line(*found) != folder) {
    return std::nullopt;
  }
  std::vector<std::string_view> names;
  for (size_t i = *found + 1; i < line_count() && !IsAlbumLine(i); ++i) {
    names.push_back(Line(i).substr(1));  // after the track marker
  }
  return names;
}

// `word` must be lowered already. The lowered text is searched as one block, and after a hit the
// search resumes at the next line, so a line is reported once however often it holds the word. A
// word with a line break is refused because it could match across two lines.
std::vector<uint32_t> TrackIndex::LinesContaining(std::string_view word) const {
  std::vector<uint32_t> lines;
  if (word.empty() || HoldsLineBreak(word)) {
    return lines;
  }
  const char* const begin = lowered_.data();
  const char* const end = begin + lowered_.size();
  const char* at = begin;
  size_t line = 0;
  while (at < end) {
    const void* hit =
        memmem(at, static_cast<size_t>(end - at), word.data(), word.size());
    if (hit == nullptr) break;
    const uint32_t offset =
        static_cast<uint32_t>(static_cast<const char*>(hit) - begin);
    // The line of the hit: the last that starts at or before it.
    line = static_cast<size_t>(
               std::upper_bound(
                   lowered_starts_.begin() + static_cast<std::ptrdiff_t>(line),
                   lowered_starts_.end(), offset) -
               lowered_starts_.begin()) -
           1;
    const size_t next = line + 1 < lowered_starts_.size()
                            ? lowered_starts_[line + 1]
                            : lowered_.size();
    const size_t length = next - 1 - lowered_starts_[line];
    if (length > word.size()) lines.push_back(static_cast<uint32_t>(line));
    at = begin + next;
  }
  return lines;
}

std::vector<ContentsItem> SearchTracks(const TrackIndex& index,
                                       const std::vector<std::string>& words,
                                       const AlbumDirectory& directory,
                                       const EntryRules& rules,
                                       const SearchLowering& lowering) {
  std::vector<ContentsItem> items;
  if (words.empty()) return items;
  const std::vector<uint32_t> hits = index.LinesContaining(words.front());
  // Parts begin at a hit of another album than the hit before, so that each
  // part lists its albums whole.
  const size_t parts = PartsFor(hits.size());
  // With 10000 hits and 4 parts, part 1 would begin at 2500; if hits 2499 to 2519 share an album,
  // it begins at 2520. An album with very many hits can leave a part empty.
  std::vector<size_t> begins;
  for (size_t part = 0; part < parts; ++part) {
    size_t at = part * hits.size() / parts;
    while (at > 0 && at < hits.size() &&
           index.AlbumOf(hits[at]) == index.AlbumOf(hits[at - 1])) {
      ++at;
    }
    begins.push_back(at);
  }
  begins.push_back(hits.size());
  std::vector<std::vector<ContentsItem>> found(parts);
  InParts(parts, [&](size_t part) {
    EntryAttacher attacher(&directory, &rules);
    std::vector<ContentsItem>& out = found[part];
    const auto add = [&](size_t album, std::string_view name) {
      if (auto entry = attacher.Attach(index.Line(album), name, kSearchImage)) {
        out.push_back(std::move(entry->item));
      }
    };
    size_t covered = 0;  // lines before this are listed already
    for (size_t h = begins[part]; h < std::max(begins[part], begins[part + 1]);
         ++h) {
      const uint32_t hit = hits[h];
      if (hit < covered) continue;
      if (index.IsAlbumLine(hit)) {
        // A matching album brings all its tracks, untested.
        add(hit, {});
        size_t line = hit + 1;
        for (; line < index.line_count() && !index.IsAlbumLine(line); ++line) {
          add(hit, index.Line(line).substr(1));
        }
        covered = line;
      } else {
        add(index.AlbumOf(hit), index.Line(hit).substr(1));
        covered = hit + 1;
      }
    }
  });
  // Joining the parts by number restores file order and keeps each album's items together, which
  // SortItems uses to sort them in runs.
  size_t total = 0;
  for (const auto& part : found) total += part.size();
  items.reserve(total);
  for (auto& part : found) {
    std::move(part.begin(), part.end(), std::back_inserter(items));
  }
  for (size_t w = 1; w < words.size(); ++w) {
    FilterContents(&items, words[w], lowering);
  }
  return items;
}

// Only the item's text is lowered here; `word` must come lowered, as SearchWords makes it.
void FilterContents(std::vector<ContentsItem>* items, std::string_view word,
                    const SearchLowering& lowering) {
  std::erase_if(*items, [&](const ContentsItem& item) {
    return !Contains(lowering.Lower(item.text), word);
  });
}

TrackSearch::TrackSearch(QObject* parent) : QObject(parent) {
  worker_.setMaxThreadCount(1);
  worker_.setExpiryTimeout(kIdleThreadMs);
}

TrackSearch::~TrackSearch() {
  ++*generation_;  // a search under way gives up
  stop_.request_stop();
  prepare_stop_.request_stop();
  worker_.clear();
  worker_.waitForDone();
}

void TrackSearch::Start(Request request) {
  Cancel();
  const int generation = *generation_;
  stop_ = std::stop_source();
  const std::shared_ptr<std::atomic<int>> current = generation_;
  worker_.start([this, generation, current, stop = stop_.get_token(),
                 request = std::move(request)] {
    if (current->load() != generation) return;  // a newer search came
    ContentsModel::PreparedRows rows;
    if (const std::shared_ptr<const TrackIndex> index =
            index_cache_->Get(request.index_path, stop)) {
      const SearchLowering lowering;
      std::vector<ContentsItem> items = SearchTracks(
          *index, request.words, *request.directory, request.rules, lowering);
      if (current->load() != generation) return;
      // The list takes the rows as they are: the window thread neither
      // makes nor sorts them.
      rows = ContentsModel::PrepareRows(SortItems(std::move(items)));
      if (current->load() != generation) return;
    }
    auto shared =
        std::make_shared<ContentsModel::PreparedRows>(std::move(rows));
    QMetaObject::invokeMethod(
        this,
        [this, generation, shared]() mutable {
          if (generation_->load() != generation) {
            return Discard(std::move(shared));
          }
          result_ = std::move(*shared);
          shared.reset();
          Q_EMIT finished();
        },
        Qt::QueuedConnection);
  });
}

void TrackSearch::Cancel() {
  ++*generation_;
  stop_.request_stop();
  if (!result_.empty()) {
    Discard(std::make_shared<ContentsModel::PreparedRows>(std::move(result_)));
    result_ = {};
  }
}

void TrackSearch::Discard(std::shared_ptr<ContentsModel::PreparedRows> rows) {
  worker_.start([rows = std::move(rows)]() mutable { rows.reset(); });
}

void TrackSearch::Prepare(std::string index_path) {
  if (index_path.empty()) return;
  worker_.start([cache = index_cache_, stop = prepare_stop_.get_token(),
                 path = std::move(index_path)] { cache->Get(path, stop); });
}

void TrackSearch::DropIndex() {
  prepare_stop_.request_stop();
  prepare_stop_ = std::stop_source();
  index_cache_->Drop();
}

ContentsModel::PreparedRows TrackSearch::TakeResult() {
  return std::exchange(result_, {});
}

namespace {

// The index file's identity: the writer replaces the file whole, never in
// place, so a file of the same identity holds what was read from it before.
bool OpenIndex(const std::string& path, int* fd, TrackIndexCache::FileId* id,
               size_t* size) {
  // Not blocking on a FIFO put in the index's place.
  *fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (*fd < 0) return false;
  struct stat info;
  if (fstat(*fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0) {
    close(*fd);
    return false;
  }
  *id = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
         static_cast<uint64_t>(info.st_size),
         info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec};
  *size = static_cast<size_t>(info.st_size);
  return true;
}

}  // namespace

std::shared_ptr<const TrackIndex> TrackIndexCache::Get(const std::string& path,
                                                       std::stop_token stop) {
  int fd;
  FileId id;
  size_t size;
  if (!OpenIndex(path, &fd, &id, &size)) return nullptr;
  {
    std::lock_guard lock(mutex_);
    if (index_ && id == id_) {
      close(fd);
      return index_;
    }
    // The file was replaced: the old index is not kept while the new one is
    // read, so that both are not held at once.
    index_.reset();
  }
  // Read without the lock: a reader that is told to stop must not wait for
  // another's long read first.
  std::string bytes;
  const bool read = ReadWhole(fd, size, &bytes, stop) && !bytes.empty();
  close(fd);
  if (!read) return nullptr;
  auto index = std::make_shared<const TrackIndex>(std::move(bytes),
                                                  SearchLowering(), stop);
  std::lock_guard lock(mutex_);
  // A stopped index is not whole: it is not kept. Looked at under the lock,
  // so that a Drop after the stop always finds what it has to drop.
  if (stop.stop_requested()) return nullptr;
  index_ = std::move(index);
  id_ = id;
  return index_;
}

void TrackIndexCache::Drop() {
  std::shared_ptr<const TrackIndex> dropped;  // freed once the lock is let go
  std::lock_guard lock(mutex_);
  dropped = std::move(index_);
  id_ = {};
}

std::shared_ptr<const TrackIndex> TrackIndexCache::Peek(
    const std::string& path) {
  int fd;
  FileId id;
  size_t size;
  if (!OpenIndex(path, &fd, &id, &size)) return nullptr;
  close(fd);
  std::lock_guard lock(mutex_);
  return index_ && id == id_ ? index_ : nullptr;
}

// Sorts row numbers and moves each item once at the end. Where the order folds case no keys are
// made, and the empty `keys` tells `less` to compare the texts directly.
std::vector<ContentsItem> SortItems(std::vector<ContentsItem> items) {
  const size_t n = items.size();
  const TextOrder order;
  std::vector<std::optional<QCollatorSortKey>> keys;
  const size_t parts = PartsFor(n);
  if (!order.folds_case()) {
    // Keys cost a collation each; each thread has a collator of its own.
    keys.resize(n);
    InParts(parts, [&](size_t part) {
      const TextOrder own;
      for (size_t i = part * n / parts; i < (part + 1) * n / parts; ++i) {
        keys[i] = own.Key(items[i].text);
      }
    });
  }
  const auto less = [&keys, &items](const TextOrder& by, uint32_t a,
                                    uint32_t b) {
    if (keys.empty()) return by.Compare(items[a].text, items[b].text) < 0;
    return keys[a]->compare(*keys[b]) < 0;
  };
  std::vector<uint32_t> sorted(n);
  std::iota(sorted.begin(), sorted.end(), 0u);
  // Hits come album by album in the store's order: sorting each album's
  // items usually leaves the whole in order, which one pass confirms.
  InParts(parts, [&](size_t part) {
    const TextOrder own;
    const auto by = [&](uint32_t a, uint32_t b) { return less(own, a, b); };
    size_t begin = part * n / parts;
    const size_t stop = (part + 1) * n / parts;
    // An album that crosses the border belongs to the part it began in, which sorts it past its
    // own `stop`; this part starts at the next album.
    while (begin > 0 && begin < n &&
           items[begin].record == items[begin - 1].record) {
      ++begin;
    }
    while (begin < stop) {
      size_t end = begin + 1;
      while (end < n && items[end].record == items[begin].record) ++end;
      std::stable_sort(sorted.begin() + static_cast<std::ptrdiff_t>(begin),
                       sorted.begin() + static_cast<std::ptrdiff_t>(end), by);
      begin = end;
    }
  });
  bool in_order = true;
  // Each album is sorted by now, so only the borders can be wrong. Albums sorted as a, c and b, d
  // fail because b comes before c, and everything is sorted again; a, b and b, c pass.
  for (size_t i = 1; i < n && in_order; ++i) {  // between albums
    if (items[i].record != items[i - 1].record &&
        less(order, sorted[i], sorted[i - 1])) {
      in_order = false;
    }
  }
  // Still stable: equal items keep the order they were found in.
  if (!in_order) {
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](uint32_t a, uint32_t b) { return less(order, a, b); });
  }
  std::vector<ContentsItem> result;
  result.reserve(n);
  for (uint32_t i : sorted) result.push_back(std::move(items[i]));
  return result;
}

}  // namespace vellumix
