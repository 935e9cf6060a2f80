// SPDX-License-Identifier: GPL-3.0-or-later
// A list view whose selected rows can be dragged out of the program as the
// files they stand for.
#ifndef VELLUMIX_APP_FILE_DRAG_LIST_VIEW_H_
#define VELLUMIX_APP_FILE_DRAG_LIST_VIEW_H_

#include <QListView>
#include <functional>
#include <string>
#include <vector>

namespace vellumix {

// Drags `files` out of `view` as a text/uri-list, offered as a copy or a
// link only: no drop target may move the files. Nothing starts when none of
// them can be named by a file URL.
void StartFileDrag(QAbstractItemView* view,
                   const std::vector<std::string>& files);

class FileDragListView : public QListView {
  Q_OBJECT

 public:
  // The files that the given rows, in list order, stand for.
  using FilesOfRows =
      std::function<std::vector<std::string>(const std::vector<int>& rows)>;

  explicit FileDragListView(QWidget* parent = nullptr);

  void SetDraggedFiles(FilesOfRows files) { files_ = std::move(files); }

  // The selected rows in list order.
  std::vector<int> SelectedRows() const;
  // Whether any row is selected, without listing them.
  bool HasSelectedRows() const;

 protected:
  // Offered as a copy or a link only: no drop target may move the files,
  // and the rows stay whatever the target answers.
  void startDrag(Qt::DropActions supported_actions) override;
  // A view mode or movement change turns Qt's item moving on or off; the
  // drag out stays on either way.
  void AllowDragOut();

 private:
  FilesOfRows files_;
};

}  // namespace vellumix

#endif  // VELLUMIX_APP_FILE_DRAG_LIST_VIEW_H_
