// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/prompter.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace vellumix {
namespace {

// The explicit size keeps the conversion independent of a terminating null. Only the pair "\r\n"
// becomes "\n"; a lone "\r" stays.
QString DisplayText(const std::string& text) {
  QString shown =
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

// File names go through Qt's file name encoding both ways, here and with encodeName below, while
// captions and messages are read as UTF-8.
QString DecodedPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace

std::string BrowseStartFolder(
    const std::string& preselected, const std::string& home,
    const std::function<bool(const std::string&)>& is_folder) {
  // A relative path would be found in the working directory.
  if (preselected.empty() || preselected[0] != '/') return home;
  // The root is accepted only when it was asked for; the walk below stops short of it and gives
  // `home` instead.
  if (preselected == "/") return preselected;
  std::string folder = preselected;
  while (!folder.empty() && folder != "/") {
    if (is_folder(folder)) return folder;
    // Cuts the last component with its slash: with only "/a" present, "/a/b/c" is tried, then
    // "/a/b", then "/a". Were "/a" gone too, the slash at 0 would leave an empty string, which
    // ends the loop.
    const size_t slash = folder.rfind('/');
    if (slash == std::string::npos) break;
    folder.resize(slash);
  }
  return home;
}

void QtPrompter::Inform(QWidget* owner, const std::string& caption,
                        const std::string& text) {
  QMessageBox::information(owner, DisplayText(caption), DisplayText(text));
}

bool QtPrompter::AskYesNo(QWidget* owner, const std::string& caption,
                          const std::string& text) {
  // Leaving the box with Escape counts as No, so callers get false unless Yes was chosen.
  return QMessageBox::question(owner, DisplayText(caption), DisplayText(text),
                               QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

bool QtPrompter::BrowseForFolder(QWidget* owner, std::string* folder) {
  const std::string start = BrowseStartFolder(
      *folder, QFile::encodeName(QDir::homePath()).toStdString(),
      [](const std::string& path) {
        return QFileInfo(DecodedPath(path)).isDir();
      });
  const QString chosen = QFileDialog::getExistingDirectory(
      owner, QString(), DecodedPath(start), QFileDialog::ShowDirsOnly);
  // Qt returns an empty string on cancel; returning before the write leaves the caller's path as
  // it was.
  if (chosen.isEmpty()) return false;
  *folder = QFile::encodeName(chosen).toStdString();
  return true;
}

bool QtPrompter::ChooseSaveFile(QWidget* owner, const std::string& title,
                                const std::string& filter_name,
                                const std::string& pattern, std::string* path) {
  // Qt reads the patterns from the parentheses: "Images" and "*.png" make "Images (*.png)".
  const QString filter = DisplayText(filter_name) + QStringLiteral(" (") +
                         DisplayText(pattern) + QStringLiteral(")");
  const QString chosen = QFileDialog::getSaveFileName(owner, DisplayText(title),
                                                      QString(), filter);
  if (chosen.isEmpty()) return false;
  *path = QFile::encodeName(chosen).toStdString();
  return true;
}

}  // namespace vellumix
