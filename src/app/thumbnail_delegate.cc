// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/thumbnail_delegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <cmath>
#include <memory>

namespace vellumix {
namespace {

// Paints a grid item in two parts: the style draws background and picture, and the caption below
// comes from an image kept per row. Where the target, the item or its layout doesn't suit this,
// the style draws the whole item directly. A kept band is used only while its Look equals the
// item's, so a row that now holds another text gets a new band. The limit counts pixel bytes: a
// 160 x 40 band at ratio 2 with 4 bytes a pixel costs 320 * 80 * 4 = 102400, so 40 such bands fit.
constexpr int kCaptionBytes = 4 << 20;

// The colour under the items when the painter draws the viewport of an item
// view straight into an image at whole pixels: then a caption drawn on that
// colour elsewhere is the same, pixel for pixel. Null otherwise.
const QImage* PlainTarget(const QPainter* painter,
                          const QStyleOptionViewItem& option, QColor* under) {
  const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
  if (view == nullptr || painter->device() != view->viewport() ||
      !view->viewport()->autoFillBackground() || view->alternatingRowColors()) {
    return nullptr;
  }
  const QBrush brush =
      view->viewport()->palette().brush(view->viewport()->backgroundRole());
  if (brush.style() != Qt::SolidPattern || brush.color().alpha() != 255) {
    return nullptr;
  }
  const QTransform& transform = painter->worldTransform();
  // The transform types are ordered, so this lets through only identity and translation; a
  // fractional shift would put the band between pixels.
  if (transform.type() > QTransform::TxTranslate ||
      transform.dx() != std::floor(transform.dx()) ||
      transform.dy() != std::floor(transform.dy()) ||
      painter->opacity() != 1.0 ||
      painter->compositionMode() != QPainter::CompositionMode_SourceOver) {
    return nullptr;
  }
  // While a widget paints, the painter's device is the widget itself; the engine's device is the
  // surface that receives the pixels.
  const QPaintEngine* engine = painter->paintEngine();
  if (engine == nullptr || engine->paintDevice() == nullptr ||
      engine->paintDevice()->devType() != QInternal::Image) {
    return nullptr;
  }
  const auto* image = static_cast<const QImage*>(engine->paintDevice());
  // At ratio 1.25 a band 33 high would need 41.25 device pixels.
  if (image->devicePixelRatio() != std::floor(image->devicePixelRatio())) {
    return nullptr;
  }
  *under = brush.color();
  return image;
}

}  // namespace

ThumbnailDelegate::ThumbnailDelegate(QObject* parent)
    : QStyledItemDelegate(parent), captions_(kCaptionBytes) {}

void ThumbnailDelegate::paint(QPainter* painter,
                              const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  const QWidget* widget = item.widget;
  const QStyle* style = widget ? widget->style() : QApplication::style();
  QColor under;
  const QImage* target = PlainTarget(painter, item, &under);
  if (target == nullptr || item.text.isEmpty() ||
      item.decorationPosition != QStyleOptionViewItem::Top ||
      !(item.features & QStyleOptionViewItem::HasDecoration) ||
      (item.features & QStyleOptionViewItem::Alternate) ||
      item.backgroundBrush.style() != Qt::NoBrush ||
      (item.state & QStyle::State_Editing)) {
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    return;
  }
  // Above the caption: the background and the picture, which the style
  // places the same with or without the text.
  QStyleOptionViewItem picture = item;
  picture.text.clear();
  const QRect icon = style->subElementRect(QStyle::SE_ItemViewItemDecoration,
                                           &picture, widget);
  // QRect::bottom() is the last row inside, hence the + 1: an item at y 100 whose icon ends at 227
  // gets top 128, and an item height of 168 leaves a band of 40.
  const int top = icon.bottom() + 1 - item.rect.top();
  const QSize size(item.rect.width(), item.rect.height() - top);
  if (top <= 0 || size.height() <= 0) {
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    return;
  }
  const qreal ratio = target->devicePixelRatio();
  // The item's position is left out, so an item that only scrolled reuses its band.
  const Caption::Look look{item.text,
                           item.state,
                           size,
                           top,
                           item.palette.cacheKey(),
                           item.font,
                           ratio,
                           item.direction,
                           target->format()};
  Caption* caption = captions_.object(index.row());
  if (caption == nullptr || !(caption->look == look)) {
    auto made = std::make_unique<Caption>();
    made->look = look;
    // Allocated in device pixels; once the ratio is set, the painter below works in the item's
    // logical units.
    made->band = QImage(size * ratio, target->format());
    made->band.setDevicePixelRatio(ratio);
    made->band.fill(under);
    {
      QPainter band(&made->band);
      band.setRenderHints(painter->renderHints());
      band.setFont(painter->font());
      band.setPen(painter->pen());
      band.setBrush(painter->brush());
      // For an item at (200, 100) with top 128 this shifts by (-200, -228): the band's first row
      // lands at 0 and what lies above is clipped.
      band.translate(-item.rect.left(), -(item.rect.top() + top));
      // Without its picture, which lies above the band; the decoration's
      // size alone places the text.
      QStyleOptionViewItem text = item;
      text.icon = QIcon();
      style->drawControl(QStyle::CE_ItemViewItem, &text, &band, widget);
    }
    const auto bytes = static_cast<qsizetype>(made->band.sizeInBytes());
    caption = made.get();
    // insert() takes ownership and deletes at once an object whose cost exceeds the limit, so the
    // pointer taken above must be dropped then.
    if (!captions_.insert(index.row(), made.release(), bytes)) {
      caption = nullptr;  // bigger than the whole cache: drawn plainly
    }
    if (caption == nullptr) {
      style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
      return;
    }
  }
  style->drawControl(QStyle::CE_ItemViewItem, &picture, painter, widget);
  painter->drawImage(QPoint(item.rect.left(), item.rect.top() + top),
                     caption->band);
}

}  // namespace vellumix
