// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/contents_view.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QPainter>
#include <QStandardPaths>
#include <QTextDocument>
#include <QThread>
#include <QToolTip>

#include "covers/picture.h"
#include "covers/thumbnail_cache.h"

namespace vellumix {
namespace {

// `from` moved towards `to` by `part`, each channel alone.
QColor Blend(const QColor& from, const QColor& to, double part) {
  const auto channel = [part](int a, int b) {
    return static_cast<int>(a + (b - a) * part + 0.5);
  };
  return QColor(channel(from.red(), to.red()),
                channel(from.green(), to.green()),
                channel(from.blue(), to.blue()));
}

// The device pixels of a thumbnail of `thumb_size` at `ratio`.
int PicturePixels(int thumb_size, qreal ratio) {
  return std::max(1, qRound(thumb_size * ratio));
}

// A disc a little off the window's colour, towards its text: light grey in
// a light theme, dark grey in a dark one.
QImage BuiltInPicture(int size, const QPalette& palette) {
  const QColor window = palette.color(QPalette::Window);
  const QColor text = palette.color(QPalette::WindowText);
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(Blend(window, text, 0.1));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Blend(window, text, 0.4), std::max(1, size / 40)));
  const int inset = size / 5;
  painter.drawEllipse(QRect(inset, inset, size - 2 * inset, size - 2 * inset));
  painter.drawEllipse(QPoint(size / 2, size / 2), size / 12, size / 12);
  return image;
}

}  // namespace

QImage ThumbnailPicture(const std::string& folder, const std::string& pic_name,
                        int thumb_size, qreal ratio,
                        const ThumbnailCache& cache, const QPalette& palette) {
  const int pixels = PicturePixels(thumb_size, ratio);
  QImage picture = LoadThumbnail(folder + "/" + pic_name, pixels, cache);
  if (picture.isNull()) {
    char here[4096];
    if (getcwd(here, sizeof here) != nullptr) {
      picture =
          LoadThumbnail(std::string(here) + "/default.jpg", pixels, cache);
    }
  }
  if (picture.isNull()) picture = BuiltInPicture(pixels, palette);
  picture.setDevicePixelRatio(ratio);
  return picture;
}

ContentsView::ContentsView(QWidget* parent)
    : FileDragListView(parent),
      model_(new ContentsModel(this)),
      report_delegate_(itemDelegate()),
      thumbnail_delegate_(new ThumbnailDelegate(this)),
      pictures_(std::clamp(QThread::idealThreadCount() - 1, 1, 4)),
      thumbnail_cache_(std::make_shared<const ThumbnailCache>(
          QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
              .toStdString() +
          "/thumbnails")) {
  setModel(model_);
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(model_, &ContentsModel::pictureWanted, this,
          &ContentsView::LoadPicture);
  // The pictures of a listing that has gone are not decoded.
  connect(model_, &QAbstractItemModel::modelReset, &pictures_,
          &PictureLoader::Cancel);
  connect(model_, &QAbstractItemModel::modelReset, thumbnail_delegate_,
          &ThumbnailDelegate::Clear);
  // The pictures of a new grid's first screen are asked for once it is
  // laid out and before it is painted, so that their decoding runs while
  // the items are drawn.
  connect(model_, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int) {
            laid_out_in_ = QSize();
            if (first == 0 && ShowsThumbnails()) first_screen_wanted_ = true;
          });
  // Each of these lays the items out again.
  const auto forget_layout = [this] { laid_out_in_ = QSize(); };
  connect(model_, &QAbstractItemModel::modelReset, this, forget_layout);
  connect(model_, &QAbstractItemModel::layoutChanged, this, forget_layout);
  connect(model_, &QAbstractItemModel::rowsRemoved, this, forget_layout);
  // A listing may change the form without going through this view.
  connect(model_, &QAbstractItemModel::modelReset, this,
          &ContentsView::UpdateAccessibleName);
  UpdateAccessibleName();
}

void ContentsView::SetAlbumFolder(const std::string& folder) {
  album_name_ = QFileInfo(QFile::decodeName(QByteArray::fromStdString(folder)))
                    .fileName();
  UpdateAccessibleName();
}

void ContentsView::UpdateAccessibleName() {
  switch (model_->form()) {
    case ContentsForm::kTracks:
      setAccessibleName(album_name_.isEmpty()
                            ? tr("Tracks")
                            : tr("Tracks of %1").arg(album_name_));
      setAccessibleDescription(tr("Enter plays the selected tracks"));
      break;
    case ContentsForm::kSortedAlbums:
    case ContentsForm::kUnsortedAlbums:
      setAccessibleName(tr("Albums"));
      setAccessibleDescription(tr("Enter plays the selected albums"));
      break;
    case ContentsForm::kThumbnails:
      setAccessibleName(tr("Thumbnails"));
      setAccessibleDescription(
          tr("The albums' covers; Enter plays the "
             "selected albums"));
      break;
  }
}

void ContentsView::SetContentsForm(bool sorted) {
  model_->SetForm(sorted ? ContentsForm::kTracks
                         : ContentsForm::kUnsortedAlbums);
  UpdateAccessibleName();
  laid_out_in_ = QSize();
  setItemDelegate(report_delegate_);
  setViewMode(QListView::ListMode);
  setIconSize(QSize(16, 16));
  setGridSize(QSize());
  setWrapping(false);
  // A search's million rows take tens of milliseconds to lay out; in
  // batches the first screen shows at once and the rest follow.
  setLayoutMode(QListView::Batched);
  setBatchSize(kReportBatch);
  AllowDragOut();
}

void ContentsView::SetThumbnailForm(int thumb_size,
                                    const std::string& pic_name) {
  thumb_size_ = thumb_size;
  pic_name_ = pic_name;
  TakePictureLook();
  model_->SetPlaceholder(Placeholder());
  model_->Reset(ContentsForm::kThumbnails);  // renames the view, too
  laid_out_in_ = QSize();
  setItemDelegate(thumbnail_delegate_);
  setViewMode(QListView::IconMode);
  setMovement(QListView::Static);
  setResizeMode(QListView::Adjust);
  setWrapping(true);
  setIconSize(QSize(thumb_size, thumb_size));
  setGridSize(
      QSize(thumb_size + 24, thumb_size + fontMetrics().height() * 2 + 12));
  // The icon view lays every item out and files it in a tree of places in
  // one go, the longest block of listing a grid of every album. In batches
  // only the first, which holds the first screen, is laid out at once.
  setLayoutMode(QListView::Batched);
  setBatchSize(kThumbnailBatch);
  AllowDragOut();
}

QImage ContentsView::Placeholder() const {
  const int pixels = PicturePixels(thumb_size_, picture_ratio_);
  QImage placeholder(pixels, pixels, QImage::Format_RGB32);
  placeholder.fill(picture_window_);
  placeholder.setDevicePixelRatio(picture_ratio_);
  return placeholder;
}

void ContentsView::TakePictureLook() {
  picture_ratio_ = devicePixelRatioF();
  picture_window_ = palette().color(QPalette::Window);
  picture_text_ = palette().color(QPalette::WindowText);
}

void ContentsView::RenewPicturesIfChanged() {
  if (devicePixelRatioF() == picture_ratio_ &&
      palette().color(QPalette::Window) == picture_window_ &&
      palette().color(QPalette::WindowText) == picture_text_) {
    return;
  }
  TakePictureLook();
  if (!ShowsThumbnails()) return;
  // Those on their way were made at the former ratio or in the former
  // colours.
  pictures_.Cancel();
  model_->SetPlaceholder(Placeholder());
  model_->RenewPictures();
  viewport()->update();
}

void ContentsView::LoadPicture(int generation, int row) {
  const std::string folder = model_->Item(row).record->folder_path;
  const std::string pic_name = pic_name_;
  const int size = thumb_size_;
  const qreal ratio = picture_ratio_;
  ContentsModel* model = model_;
  const std::shared_ptr<const ThumbnailCache> cache = thumbnail_cache_;
  const QPalette colours = palette();  // read here, on the window thread
  pictures_.Load(
      [=] {
        return ThumbnailPicture(folder, pic_name, size, ratio, *cache, colours);
      },
      [=](const QImage& picture) {
        model->SetPicture(generation, row, picture);
      });
}

void ContentsView::doItemsLayout() {
  QListView::doItemsLayout();
  // The layout's bounds leave room for a scroll bar that is shown only as
  // needed; they depend on this size alone.
  laid_out_in_ = maximumViewportSize();
  if (first_screen_wanted_) WantFirstScreen();
}

void ContentsView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  // A new grid scrolled at once: its first screen is where the scroll ends,
  // not where the layout that the scroll needs begins.
  const bool wanted = first_screen_wanted_;
  first_screen_wanted_ = false;
  // An item beyond the batches laid out so far has no place yet: the rest
  // are laid out at once.
  if (index.isValid() && layoutMode() == QListView::Batched) {
    executeDelayedItemsLayout();
    if (!visualRect(index).isValid()) {
      setLayoutMode(QListView::SinglePass);
      QListView::doItemsLayout();
      setLayoutMode(QListView::Batched);
    }
  }
  QListView::scrollTo(index, hint);
  if (wanted) WantFirstScreen();
}

QModelIndex ContentsView::moveCursor(CursorAction action,
                                     Qt::KeyboardModifiers modifiers) {
  // The list view's End is the last item laid out so far; scrolling to the
  // last item lays out the rest.
  if (action == MoveEnd && model_->size() > 0) {
    return model_->index(model_->size() - 1);
  }
  return FileDragListView::moveCursor(action, modifiers);
}

void ContentsView::resizeEvent(QResizeEvent* event) {
  // A scroll bar that comes or goes leaves the grid's layout as it is; the
  // list view would lay every item out again.
  if (ShowsThumbnails() && laid_out_in_.isValid() &&
      maximumViewportSize() == laid_out_in_) {
    QAbstractItemView::resizeEvent(event);
    return;
  }
  QListView::resizeEvent(event);
}

void ContentsView::WantFirstScreen() {
  first_screen_wanted_ = false;
  if (!ShowsThumbnails() || !isVisible() || model_->size() == 0) return;
  const QRect shown = viewport()->rect();
  const QModelIndex top = indexAt(shown.topLeft() + QPoint(1, 1));
  for (int row = top.isValid() ? top.row() : 0; row < model_->size(); ++row) {
    const QRect place = visualRect(model_->index(row));
    // Not laid out yet: the batches go on from the first screen.
    if (!place.isValid() || place.top() > shown.bottom()) break;
    if (place.intersects(shown)) model_->WantPicture(row);
  }
}

void ContentsView::ReloadPicture(int row) {
  if (row < 0 || row >= model_->size()) return;
  const std::string path =
      model_->Item(row).record->folder_path + "/" + pic_name_;
  const int pixels = PicturePixels(thumb_size_, picture_ratio_);
  const qreal ratio = picture_ratio_;
  const int generation = model_->generation();
  ContentsModel* model = model_;
  const std::shared_ptr<const ThumbnailCache> cache = thumbnail_cache_;
  pictures_.Load(
      [=] {
        QImage picture = LoadThumbnail(path, pixels, *cache);
        if (!picture.isNull()) picture.setDevicePixelRatio(ratio);
        return picture;
      },
      [=](const QImage& picture) {
        if (!picture.isNull()) model->SetPicture(generation, row, picture);
      });
}

void ContentsView::focusInEvent(QFocusEvent* event) {
  const bool had_current = currentIndex().isValid();
  QListView::focusInEvent(event);
  // The focus alone makes no item current, so that the first Down lands on
  // the first item.
  if (!had_current) selectionModel()->clearCurrentIndex();
}

void ContentsView::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) RenewPicturesIfChanged();
  FileDragListView::changeEvent(event);
}

bool ContentsView::viewportEvent(QEvent* event) {
  // Any change of the pixel ratio (another screen, another scale) repaints
  // the window: the pictures are made anew before the items are drawn.
  if (event->type() == QEvent::Paint) RenewPicturesIfChanged();
  if (event->type() != QEvent::ToolTip) {
    return FileDragListView::viewportEvent(event);
  }
  const auto* help = static_cast<QHelpEvent*>(event);
  const QModelIndex index = indexAt(help->pos());
  // A thumbnail always has its name; a report row only where its text is
  // cut, measured on hovering, never while listing.
  QString text;
  if (index.isValid()) {
    if (ShowsThumbnails()) {
      text = index.data(Qt::ToolTipRole).toString();
    } else if (TextIsCut(index)) {
      text = index.data().toString();
    }
  }
  if (text.isEmpty()) {
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  // A name is shown as it is, even one that looks like markup.
  if (Qt::mightBeRichText(text)) {
    text = QStringLiteral("<p style=\"white-space:pre-wrap\">") +
           text.toHtmlEscaped() + QStringLiteral("</p>");
  }
  QToolTip::showText(help->globalPos(), text, viewport(), visualRect(index));
  return true;
}

bool ContentsView::TextIsCut(const QModelIndex& index) const {
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.rect = visualRect(index);
  const QAbstractItemDelegate* delegate = itemDelegateForIndex(index);
  // Rows are as wide as the one their uniform size was taken from, and may
  // reach past the pane's edge.
  return delegate != nullptr &&
         delegate->sizeHint(option, index).width() >
             option.rect.intersected(viewport()->rect()).width();
}

void ContentsView::SelectAll() { selectAll(); }

QRegion ContentsView::visualRegionForSelection(
    const QItemSelection& selection) const {
  // The icon view asks every selected item for its place, most of the time
  // a Select all of every album takes; a selection of more than a screen
  // holds repaints the whole viewport instead.
  qsizetype rows = 0;
  for (const QItemSelectionRange& range : selection) rows += range.height();
  if (rows > kThumbnailBatch) return QRegion(viewport()->rect());
  return FileDragListView::visualRegionForSelection(selection);
}

}  // namespace vellumix
