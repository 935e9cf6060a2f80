// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QItemSelectionModel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <memory>
#include <string>
#include <vector>

#include "app/contents_view.h"
#include "app/thumbnail_delegate.h"
#include "support/test_home.h"

namespace vellumix {
namespace {

QImage Picture(QColor color, bool with_alpha) {
  QImage image(
      120, 120,
      with_alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  image.fill(with_alpha ? QColor(0, 0, 0, 0) : color);
  QPainter painter(&image);
  painter.setBrush(color);
  painter.drawEllipse(10, 10, 100, 100);
  return image;
}

// `count` albums "Album 0", "Album 1", ..., all of one folder.
std::vector<ContentsItem> Albums(int count, const std::string& folder) {
  std::vector<ContentsItem> items;
  for (int i = 0; i < count; ++i) {
    items.push_back({"Album " + std::to_string(i),
                     std::make_shared<AlbumRecord>(AlbumRecord{folder, 0, 0}),
                     kFolderImage});
  }
  return items;
}

// The tool tip that hovering the middle of `row` shows; empty for none.
QString ToolTipOver(ContentsView* view, int row) {
  QToolTip::hideText();
  if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000)) {
    return QStringLiteral("<the last tool tip stayed>");
  }
  const QPoint at = view->visualRect(view->contents()->index(row)).center();
  QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
  QApplication::sendEvent(view->viewport(), &help);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

QImage Rendered(QWidget* widget, QImage::Format format) {
  QImage image(widget->size(), format);
  image.fill(Qt::magenta);
  widget->render(&image);
  return image;
}

// Gathers what `widget` paints from now on.
class PaintedRegion : public QObject {
 public:
  explicit PaintedRegion(QWidget* widget) : widget_(widget) {
    widget_->installEventFilter(this);
  }
  ~PaintedRegion() override { widget_->removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      region += static_cast<QPaintEvent*>(event)->region();
    }
    return false;
  }
  QRegion region;

 private:
  QWidget* widget_;
};

}  // namespace

// The grid keeps each item's drawn caption; what it shows must be what the
// style draws item by item.
class ThumbnailGridTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    view_ = std::make_unique<ContentsView>();
    view_->SetThumbnailForm(120, "folder.jpg");
    view_->resize(700, 420);
    ContentsModel* contents = view_->contents();
    std::vector<ContentsItem> items;
    for (const char* text :
         {"Nirvana - Bleach", "Cream",
          "A name long enough to wrap over the two lines of a caption and "
          "then be cut short",
          "Bj\xc3\xb6rk - Homogenic", "\xe3\x81\x82 - \xd8\xb9\xd8\xb1\xd8\xa8",
          "Wolfgang_Amadeus_Mozart_Requiem_in_D_minor_without_spaces"}) {
      items.push_back({text,
                       std::make_shared<AlbumRecord>(AlbumRecord{"/m/x", 0, 0}),
                       kFolderImage});
    }
    contents->AddOrderedItems(std::move(items));
    const int generation = contents->generation();
    contents->SetPicture(generation, 0, Picture(Qt::red, false));
    contents->SetPicture(generation, 2, Picture(Qt::blue, true));
    contents->SetPicture(generation, 3, Picture(Qt::green, false));
    view_->selectionModel()->select(contents->index(1),
                                    QItemSelectionModel::Select);
    view_->selectionModel()->setCurrentIndex(contents->index(3),
                                             QItemSelectionModel::Select);
    view_->show();
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    view_->setFocus();
  }
  void cleanup() { view_.reset(); }

  void KeptCaptionsShowWhatTheStyleDraws_data() {
    QTest::addColumn<int>("format");
    QTest::newRow("opaque") << static_cast<int>(QImage::Format_RGB32);
    QTest::newRow("with alpha")
        << static_cast<int>(QImage::Format_ARGB32_Premultiplied);
  }
  void KeptCaptionsShowWhatTheStyleDraws() {
    QFETCH(int, format);
    const auto image_format = static_cast<QImage::Format>(format);
    auto* kept = qobject_cast<ThumbnailDelegate*>(view_->itemDelegate());
    QVERIFY(kept != nullptr);
    QStyledItemDelegate plain;
    const auto expected = [&] {
      view_->setItemDelegate(&plain);
      const QImage image = Rendered(view_.get(), image_format);
      view_->setItemDelegate(kept);
      return image;
    };

    const QImage first = Rendered(view_.get(), image_format);
    QVERIFY(kept->captions_kept() >= 6);  // the captions were kept
    QCOMPARE(first, expected());
    // Drawn again from what was kept.
    QCOMPARE(Rendered(view_.get(), image_format), expected());

    // A picture arrives, another item is selected and one is current: the
    // captions that changed are drawn anew.
    ContentsModel* contents = view_->contents();
    contents->SetPicture(contents->generation(), 1, Picture(Qt::yellow, true));
    view_->selectionModel()->setCurrentIndex(
        contents->index(4), QItemSelectionModel::ClearAndSelect);
    QCOMPARE(Rendered(view_.get(), image_format), expected());
    view_->clearFocus();
    QCOMPARE(Rendered(view_.get(), image_format), expected());
  }

  // The pictures asked for are those of the screen shown: of a new grid
  // scrolled at once to an item far down, none from its top; also in a grid
  // too large to be laid out at once.
  void OnlyThePicturesShownAreAskedFor_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("revealed");
    QTest::newRow("small grid") << 300 << 250;
    QTest::newRow("beyond the first layout batch") << 12000 << 11000;
  }

  void OnlyThePicturesShownAreAskedFor() {
    QFETCH(int, count);
    QFETCH(int, revealed);
    ContentsView view;
    view.SetThumbnailForm(120, "folder.jpg");
    view.resize(700, 420);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    ContentsModel* contents = view.contents();
    QSignalSpy wanted(contents, &ContentsModel::pictureWanted);
    contents->AddOrderedItems(Albums(count, "/m/z"));
    view.scrollTo(contents->index(revealed));
    QTRY_VERIFY(!wanted.isEmpty());
    QTest::qWait(50);
    bool revealed_asked = false;
    for (const QList<QVariant>& asked : wanted) {
      const int row = asked[1].toInt();
      QVERIFY2(view.visualRect(contents->index(row)).bottom() >= 0,
               qPrintable(QString::number(row)));  // none above the screen
      revealed_asked = revealed_asked || row == revealed;
    }
    QVERIFY(revealed_asked);
  }

  // A grid laid out in batches ends with every item in place, where one
  // layout of all puts them, and End reaches the last.
  void ALargeGridIsLaidOutWhole() {
    ContentsView view;
    view.SetThumbnailForm(120, "folder.jpg");
    view.resize(700, 420);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    ContentsModel* contents = view.contents();
    const int count = 12000;
    contents->AddOrderedItems(Albums(count, "/m/w"));
    const QModelIndex last = contents->index(count - 1);
    QTRY_VERIFY(view.visualRect(last).isValid());
    QTest::qWait(50);
    const QRect batched = view.visualRect(last);
    view.setLayoutMode(QListView::SinglePass);
    view.doItemsLayout();
    QCOMPARE(view.visualRect(last), batched);
    view.setCurrentIndex(contents->index(0));
    QTest::keyClick(&view, Qt::Key_End);
    QCOMPARE(view.currentIndex(), last);
    QVERIFY(view.viewport()->rect().intersects(view.visualRect(last)));
  }

  // The selection is read as ranges; the rows come in list order whatever
  // order they were selected in, without those deselected between.
  void TheSelectedRowsComeInListOrder() {
    QItemSelectionModel* selection = view_->selectionModel();
    ContentsModel* contents = view_->contents();
    QCOMPARE(view_->SelectedRows(), (std::vector<int>{1, 3}));
    selection->select(contents->index(5), QItemSelectionModel::Select);
    selection->select(contents->index(0), QItemSelectionModel::Select);
    selection->select(QItemSelection(contents->index(2), contents->index(4)),
                      QItemSelectionModel::Select);
    selection->select(contents->index(3), QItemSelectionModel::Deselect);
    QCOMPARE(view_->SelectedRows(), (std::vector<int>{0, 1, 2, 4, 5}));
    QVERIFY(view_->HasSelectedRows());
    selection->select(contents->index(1), QItemSelectionModel::Toggle);
    QCOMPARE(view_->SelectedRows(), (std::vector<int>{0, 2, 4, 5}));
    view_->clearSelection();
    QVERIFY(view_->SelectedRows().empty());
    QVERIFY(!view_->HasSelectedRows());
    view_->SelectAll();
    QCOMPARE(view_->SelectedRows(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  }

  // Selecting every item of a large grid repaints the items shown, and
  // deselecting them does again.
  void SelectingAllOfALargeGridRepaintsWhatShows() {
    ContentsModel* contents = view_->contents();
    contents->AddOrderedItems(Albums(12000, "/m/w"));
    QTRY_VERIFY(
        view_->visualRect(contents->index(contents->size() - 1)).isValid());
    QTest::qWait(50);
    const QRect shown = view_->visualRect(contents->index(0)) |
                        view_->visualRect(contents->index(1));
    for (bool select : {true, false}) {
      PaintedRegion painted(view_->viewport());
      if (select) {
        view_->SelectAll();
      } else {
        view_->clearSelection();
      }
      QTRY_VERIFY(painted.region.contains(shown));
    }
  }

  // A scroll bar that appears is no reason to lay the grid out again: the
  // items stay where a new layout puts them; a wider view lays them anew.
  void TheGridKeepsItsLayoutWhenAScrollBarAppears() {
    ContentsModel* contents = view_->contents();
    contents->AddItems(Albums(60, "/m/y"));
    QTRY_VERIFY(view_->verticalScrollBar()->isVisible());
    QTest::qWait(150);  // past the list view's own delayed layout
    const auto places = [&] {
      std::vector<QRect> rects;
      for (int row = 0; row < contents->size(); ++row) {
        rects.push_back(view_->visualRect(contents->index(row)));
      }
      return rects;
    };
    const std::vector<QRect> kept = places();
    view_->doItemsLayout();
    QCOMPARE(places(), kept);
    const int columns = view_->viewport()->width() / view_->gridSize().width();
    view_->resize(view_->width() + 2 * view_->gridSize().width(),
                  view_->height());
    QTRY_VERIFY(view_->visualRect(contents->index(columns)).top() ==
                view_->visualRect(contents->index(0)).top());
  }

  void ThumbnailsShowTheWholeNameAsToolTip() {
    ContentsModel* contents = view_->contents();
    const QString name = contents->index(2).data().toString();
    QVERIFY(name.endsWith(QStringLiteral("then be cut short")));
    QCOMPARE(contents->index(2).data(Qt::ToolTipRole).toString(), name);
    QCOMPARE(ToolTipOver(view_.get(), 2), name);
    QCOMPARE(ToolTipOver(view_.get(), 1), QStringLiteral("Cream"));
    // A name that looks like markup reads as it is.
    contents->AddItems(
        {{"<b>Live & Loud", std::make_shared<AlbumRecord>(), kFolderImage}});
    QCOMPARE(contents->index(0).data().toString(),
             QStringLiteral("<b>Live & Loud"));
    QCOMPARE(QTextDocumentFragment::fromHtml(ToolTipOver(view_.get(), 0))
                 .toPlainText(),
             QStringLiteral("<b>Live & Loud"));
  }

  // Report rows are as wide as the one their uniform size comes from: a
  // longer text is cut, and only that one has a tool tip.
  void ReportRowsShowToolTipsOnlyWhereCut() {
    ContentsView view;
    view.SetContentsForm(false);
    view.resize(400, 300);
    const std::string cut =
        "Nirvana - 1991 - Nevermind (Super Deluxe Edition) \\ 01 - Smells "
        "Like Teen Spirit (Butch Vig Mix).mp3";
    std::vector<ContentsItem> items;
    for (const std::string& text :
         {std::string("Cream - Wheels of Fire"), cut, std::string("Björk")}) {
      items.push_back({text,
                       std::make_shared<AlbumRecord>(AlbumRecord{"/m/x", 0, 0}),
                       kMusicImage});
    }
    view.contents()->AddItems(std::move(items));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(!view.contents()->index(1).data(Qt::ToolTipRole).isValid());
    QCOMPARE(ToolTipOver(&view, 1), QString::fromStdString(cut));
    QCOMPARE(ToolTipOver(&view, 0), QString());
    QCOMPARE(ToolTipOver(&view, 2), QString());
    // Wide enough for the whole text: nothing is cut any more.
    view.resize(1400, 300);
    QCOMPARE(ToolTipOver(&view, 1), QString());
  }

 private:
  std::unique_ptr<ContentsView> view_;
};

}  // namespace vellumix

VELLUMIX_TEST_MAIN(vellumix::ThumbnailGridTest)
#include "thumbnail_grid_test.moc"
