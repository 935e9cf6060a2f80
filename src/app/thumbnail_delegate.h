// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the items of a thumbnail grid exactly as the style draws them, but
// keeps each item's caption (the band below the picture: text, selection,
// focus) once drawn. Laying out the wrapped and elided text is most of the
// cost of an item, and every arriving picture repaints its item; the
// caption is drawn again only when its text, state, size or look changed.
#ifndef VELLUMIX_APP_THUMBNAIL_DELEGATE_H_
#define VELLUMIX_APP_THUMBNAIL_DELEGATE_H_

#include <QCache>
#include <QImage>
#include <QStyledItemDelegate>

namespace vellumix {

class ThumbnailDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit ThumbnailDelegate(QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

  // Forgets the kept captions.
  void Clear() { captions_.clear(); }
  int captions_kept() const { return static_cast<int>(captions_.size()); }

 private:
  struct Caption {
    // Everything the band's pixels depend on.
    struct Look {
      QString text;
      QStyle::State state;
      QSize size;
      int top = 0;  // of the band, from the item's top
      qint64 palette = 0;
      QFont font;
      qreal ratio = 1;
      Qt::LayoutDirection direction = Qt::LeftToRight;
      QImage::Format format = QImage::Format_Invalid;
      bool operator==(const Look& other) const = default;
    };
    Look look;
    QImage band;
  };

  mutable QCache<int, Caption> captions_;  // by row, cost in bytes
};

}  // namespace vellumix

#endif  // VELLUMIX_APP_THUMBNAIL_DELEGATE_H_
