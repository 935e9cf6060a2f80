// SPDX-License-Identifier: GPL-3.0-or-later
// The seam to the user's answers: message boxes and the two file pickers. One
// real implementation shows Qt dialogs; tests use a fake that records each
// question and answers from a script.
#ifndef VELLUMIX_DIALOGS_PROMPTER_H_
#define VELLUMIX_DIALOGS_PROMPTER_H_

#include <functional>
#include <string>

class QWidget;

namespace vellumix {

class Prompter {
 public:
  virtual ~Prompter() = default;

  // A message box with an information icon and an OK button. Texts may hold
  // "\r\n" line breaks.
  virtual void Inform(QWidget* owner, const std::string& caption,
                      const std::string& text) = 0;

  // A message box with a question icon and Yes and No; true for Yes.
  virtual bool AskYesNo(QWidget* owner, const std::string& caption,
                        const std::string& text) = 0;

  // The folder browser, opened at `*folder` (the user's home when it is
  // empty). On a choice, writes the chosen path into `*folder` and returns
  // true; a cancel changes nothing.
  virtual bool BrowseForFolder(QWidget* owner, std::string* folder) = 0;

  // The save dialog titled `title`, offering one filter (`filter_name`,
  // `pattern`), asking before an existing file is replaced. On a choice,
  // writes the chosen path into `*path` and returns true.
  virtual bool ChooseSaveFile(QWidget* owner, const std::string& title,
                              const std::string& filter_name,
                              const std::string& pattern,
                              std::string* path) = 0;
};

// Where the folder browser opens for the preselected folder `preselected`:
// that folder, else the nearest folder above it that `is_folder` finds (its
// drive may be gone), else `home`. Never the working directory, which is
// wherever the program happened to be started.
std::string BrowseStartFolder(
    const std::string& preselected, const std::string& home,
    const std::function<bool(const std::string&)>& is_folder);

class QtPrompter : public Prompter {
 public:
  void Inform(QWidget* owner, const std::string& caption,
              const std::string& text) override;
  bool AskYesNo(QWidget* owner, const std::string& caption,
                const std::string& text) override;
  bool BrowseForFolder(QWidget* owner, std::string* folder) override;
  bool ChooseSaveFile(QWidget* owner, const std::string& title,
                      const std::string& filter_name,
                      const std::string& pattern, std::string* path) override;
};

}  // namespace vellumix

#endif  // VELLUMIX_DIALOGS_PROMPTER_H_
