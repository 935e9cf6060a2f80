// SPDX-License-Identifier: GPL-3.0-or-later
// The About box: name and version, the maker's notice and two links.
#ifndef VELLUMIX_DIALOGS_ABOUT_BOX_H_
#define VELLUMIX_DIALOGS_ABOUT_BOX_H_

#include <QDialog>

namespace vellumix {

class Shell;

class AboutBox : public QDialog {
  Q_OBJECT

 public:
  // Link command ids.
  enum Command { kEmailLink = 422, kWebLink = 423 };

  AboutBox(QWidget* owner, Shell* shell);

  // Only OK closes the box; Escape does nothing.
  void reject() override {}

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void RunCommand(int id);

  Shell* shell_;
};

}  // namespace vellumix

#endif  // VELLUMIX_DIALOGS_ABOUT_BOX_H_
