// SPDX-License-Identifier: GPL-3.0-or-later
// What the ContentsList shows: the tracks of albums, album lists, or album
// thumbnails. Items carry their album's record.
#ifndef VELLUMIX_LIBRARY_CONTENTS_H_
#define VELLUMIX_LIBRARY_CONTENTS_H_

#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "library/album_store.h"
#include "library/sorted_list_model.h"
#include "library/text_order.h"

namespace vellumix {

enum class ContentsForm {
  kTracks,          // sorted by text
  kSortedAlbums,    // an album list, sorted by text
  kUnsortedAlbums,  // an album list in the order added
  kThumbnails,      // sorted by text, pictures asked for when first shown
};

// Which album list is shown; stored nowhere, but read by the context menu.
enum class ListSource : int { kOther = 0, kFavorites = 1, kLatest = 2 };

// Images of report items, as indexes of the small icon list.
enum ItemImage : int {
  kSearchImage = 0,
  kMusicImage = 1,
  kFavoritesImage = 2,
  kLatestImage = 3,
  kFolderImage = 4,
  kTrackImage = 5,
};

struct ContentsItem {
  std::string text;
  AlbumRef record;
  int image = kTrackImage;
};

// The artist shown before each track name under SchemeTrack 0.
std::string TrackArtistPrefix(const std::string& display_name);

struct AlbumTracks {
  std::vector<ContentsItem> items;
  std::string first_track;  // the name of the first file found, for its icon
};

// Puts the first `shown` of an album's track names (all, by default) in the
// order its track list shows them: by TextOrder, names equal apart from case
// in the order given. The rest follow in no set order.
void OrderAsTrackList(std::vector<std::string_view>* names,
                      const TextOrder& order, size_t shown = SIZE_MAX);

// The tracks of `record`'s folder that match `mask`, in listing order.
AlbumTracks ListTrackItems(const AlbumRef& record,
                           const std::string& display_name,
                           const std::string& mask, int32_t scheme_track);

class ContentsModel : public SortedListModel {
  Q_OBJECT

  struct Row {
    ContentsItem item;
    RowKey key;
    QVariant picture;  // a QImage, decoded elsewhere
    mutable bool asked = false;
    bool stale = false;  // the picture is to be made anew
  };

 public:
  enum Role { kImageRole = Qt::UserRole };

  // Items made into rows off the window thread: an empty list takes them
  // without further work.
  class PreparedRows {
   public:
    size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    const ContentsItem& Item(size_t i) const { return rows_[i].item; }

   private:
    friend class ContentsModel;
    std::vector<Row> rows_;
  };
  // `items` in the list's order, as AddOrderedItems takes them. Any thread.
  static PreparedRows PrepareRows(std::vector<ContentsItem> items);

  explicit ContentsModel(QObject* parent = nullptr);

  ContentsForm form() const { return form_; }
  // Empties the list and sets the form. Each change of listing has a new
  // generation, so that late pictures of an older listing are dropped. A
  // long list is freed on a thread of its own.
  void Reset(ContentsForm form);
  // Sets the form without removing items (a report form only).
  void SetForm(ContentsForm form);
  int generation() const { return generation_; }

  // Adds items at their places in a sorted form, else at the end.
  void AddItems(std::vector<ContentsItem> items);
  // Adds items that are in the list's order already (albums in the store's
  // order) without sorting them again when the list is empty.
  void AddOrderedItems(std::vector<ContentsItem> items);
  // The same for rows from PrepareRows.
  void AddPreparedRows(PreparedRows prepared);
  // Adds the albums from `first` up to `end` of `store`, which are in the
  // list's order, as items of `image`: into an empty list straight from the
  // store, sharing the copying out over threads when they are many.
  void AddStoreAlbums(const AlbumStore& store, int first, int end, int image);
  // Removes the items of `rows`.
  void RemoveItems(std::vector<int> rows);
  int size() const { return static_cast<int>(items_.size()); }
  const ContentsItem& Item(int row) const { return items_[row].item; }

  // A thumbnail's picture (a QImage), once loaded; invalid until then.
  void SetPicture(int generation, int row, const QVariant& picture);
  bool HasPicture(int row) const { return items_[row].picture.isValid(); }
  // Asks for the picture of `row` before the view first shows it, unless it
  // was asked for already in this listing.
  void WantPicture(int row) const;
  // Asks for every picture again when its item is next shown; an item keeps
  // the picture it has until the new one arrives. For pictures made anew,
  // at another pixel ratio or in other colours.
  void RenewPictures();

  // What a thumbnail shows until its picture arrives: of the thumbnail's
  // size, so that the grid is laid out right from the start.
  void SetPlaceholder(const QVariant& placeholder) {
    placeholder_ = placeholder;
  }

  // The icons shown for report items, by ItemImage.
  void SetIcon(int image, const QVariant& icon);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index,
                int role = Qt::DisplayRole) const override;

 Q_SIGNALS:
  // A thumbnail was shown for the first time in this listing.
  void pictureWanted(int generation, int row) const;

 private:
  static std::vector<Row> MakeRows(std::vector<ContentsItem> items);
  void AddRows(std::vector<Row> rows);
  // Frees `rows` off the window thread when they are many.
  void Dispose(std::vector<Row> rows);
  // Frees `rows` a slice at a time; the rest at once when `stop` is
  // requested.
  static void FreeInSlices(std::vector<Row>* rows, const std::stop_token& stop);

  bool Sorted() const { return form_ != ContentsForm::kUnsortedAlbums; }

  TextOrder order_;
  ContentsForm form_ = ContentsForm::kTracks;
  int generation_ = 0;
  std::vector<Row> items_;
  bool items_keyed_ = true;  // every row has its key
  QVariant icons_[6];
  QVariant placeholder_;
  // Frees the rows of the listings before, one after the other.
  std::jthread disposer_;
};

}  // namespace vellumix

#endif  // VELLUMIX_LIBRARY_CONTENTS_H_
