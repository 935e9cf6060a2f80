/*
 * Shows modal Qt dialogs for the program's byte strings and hands the answer back as a bool or a
 * path; shown text is read as UTF-8, while paths go through QFile's file name encoding.
 */
#include "dialogs/prompter.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

namespace vellumix {
namespace {

QString DisplayText(const std::string& text) {
  QString shown =
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // "a\r\nb" becomes "a\nb"; a lone "\r" stays.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

}  // namespace

void QtPrompter::Inform(QWidget* owner, const std::string& caption,
                        const std::string& text) {
  QMessageBox::information(owner, DisplayText(caption), DisplayText(text));
}

bool QtPrompter::AskYesNo(QWidget* owner, const std::string& caption,
                          const std::string& text) {
  // Closing the box without choosing Yes gives false, the same as No.
  return QMessageBox::question(owner, DisplayText(caption), DisplayText(text),
                               QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

bool QtPrompter::BrowseForFolder(QWidget* owner, std::string* folder) {
  const QString chosen = QFileDialog::getExistingDirectory(
      owner, QString(), QFile::decodeName(QByteArray::fromStdString(*folder)),
      QFileDialog::ShowDirsOnly);
  // A cancel comes back as an empty string; leaving before the write keeps the caller's starting
  // folder.
  if (chosen.isEmpty()) return false;
  *folder = QFile::encodeName(chosen).toStdString();
  return true;
}

bool QtPrompter::ChooseSaveFile(QWidget* owner, const std::string& title,
                                const std::string& filter_name,
                                const std::string& pattern, std::string* path) {
  // "Playlist" and "*.m3u" give "Playlist (*.m3u)": Qt takes the patterns from the parentheses,
  // several being separated by spaces.
  const QString filter = DisplayText(filter_name) + QStringLiteral(" (") +
                         DisplayText(pattern) + QStringLiteral(")");
  const QString chosen = QFileDialog::getSaveFileName(owner, DisplayText(title),
                                                      QString(), filter);
  if (chosen.isEmpty()) return false;
  *path = QFile::encodeName(chosen).toStdString();
  return true;
}

}  // namespace vellumix
