// SPDX-License-Identifier: GPL-3.0-or-later
// The ContentsList pane: a list over the ContentsModel, as a report list or
// as a grid of thumbnails whose pictures are decoded off the window thread.
#ifndef VELLUMIX_APP_CONTENTS_VIEW_H_
#define VELLUMIX_APP_CONTENTS_VIEW_H_

#include <QPalette>
#include <memory>
#include <string>

#include "app/file_drag_list_view.h"
#include "app/thumbnail_delegate.h"
#include "covers/picture_loader.h"
#include "covers/thumbnail_cache.h"
#include "library/contents.h"

namespace vellumix {

class ContentsView : public FileDragListView {
  Q_OBJECT

 public:
  explicit ContentsView(QWidget* parent = nullptr);

  ContentsModel* contents() const { return model_; }

  // A report form, keeping the items.
  void SetContentsForm(bool sorted);
  // Empties the list and shows thumbnails of `thumb_size` pixels, each
  // loaded from its album's `pic_name` when it is first shown.
  void SetThumbnailForm(int thumb_size, const std::string& pic_name);
  bool ShowsThumbnails() const {
    return model_->form() == ContentsForm::kThumbnails;
  }

  // The album whose tracks the list shows, for the name a screen reader
  // reads; empty when none.
  void SetAlbumFolder(const std::string& folder);

  // Selects every item.
  void SelectAll();

  // Loads the thumbnail of `row` again from its album's picture; a picture
  // that does not load leaves the one shown.
  void ReloadPicture(int row);

  // Thumbnails asked for and not yet shown.
  int pictures_pending() const { return pictures_.pending(); }

  void doItemsLayout() override;
  void scrollTo(const QModelIndex& index,
                ScrollHint hint = EnsureVisible) override;

 protected:
  bool viewportEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  QModelIndex moveCursor(CursorAction action,
                         Qt::KeyboardModifiers modifiers) override;
  QRegion visualRegionForSelection(
      const QItemSelection& selection) const override;

 private:
  void focusInEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void LoadPicture(int generation, int row);
  // Notes the pixel ratio and colours that pictures are made in from now.
  void TakePictureLook();
  // Makes the thumbnails' pictures again when the view's pixel ratio (it
  // went to another screen) or colours are no longer those they were made
  // in.
  void RenewPicturesIfChanged();
  QImage Placeholder() const;
  void WantFirstScreen();
  // Whether the text of report row `index` is wider than what shows of it.
  bool TextIsCut(const QModelIndex& index) const;
  // Names the list after its form and album.
  void UpdateAccessibleName();

  // Thumbnails laid out at a time: more than a 4K screen holds at the
  // smallest size, and about a millisecond of layout.
  static constexpr int kThumbnailBatch = 4000;
  // Report rows laid out at a time: under a millisecond, and a million in
  // a few dozen passes of the event loop.
  static constexpr int kReportBatch = 20000;

  ContentsModel* model_;
  QAbstractItemDelegate* report_delegate_;
  ThumbnailDelegate* thumbnail_delegate_;
  PictureLoader pictures_;
  // Shared with the decodes still queued.
  std::shared_ptr<const ThumbnailCache> thumbnail_cache_;
  bool first_screen_wanted_ = false;
  // What the items were last laid out in; invalid when not laid out.
  QSize laid_out_in_;
  int thumb_size_ = 120;
  qreal picture_ratio_ = 1;
  QColor picture_window_;  // the colours of the built-in picture
  QColor picture_text_;
  std::string pic_name_;
  QString album_name_;
};

// What a thumbnail shows: the album's picture, else "default.jpg" of the
// current directory, else the built-in picture; through the thumbnail
// cache that file managers share. It is made at `ratio` device pixels per
// pixel of `thumb_size` and carries that ratio, so that it is painted pixel
// for pixel on a screen of that ratio. The built-in picture takes its
// colours from `palette`, so that it suits a dark theme as well as a light
// one.
QImage ThumbnailPicture(const std::string& folder, const std::string& pic_name,
                        int thumb_size, qreal ratio,
                        const ThumbnailCache& cache, const QPalette& palette);

}  // namespace vellumix

#endif  // VELLUMIX_APP_CONTENTS_VIEW_H_
