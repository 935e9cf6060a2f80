// SPDX-License-Identifier: GPL-3.0-or-later
// A Prompter that records every question and answers from a script.
#ifndef VELLUMIX_TESTS_SUPPORT_FAKE_PROMPTER_H_
#define VELLUMIX_TESTS_SUPPORT_FAKE_PROMPTER_H_

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/prompter.h"

namespace vellumix::testing {

class FakePrompter : public Prompter {
 public:
  enum class Kind { kInform, kAskYesNo, kBrowseForFolder, kChooseSaveFile };

  struct Prompt {
    Kind kind;
    std::string caption;
    // For the folder browser: the folder it opened at; for the save dialog:
    // its filter, "name (pattern)".
    std::string text;
    bool owner_visible = false;
  };

  void Inform(QWidget* owner, const std::string& caption,
              const std::string& text) override;
  bool AskYesNo(QWidget* owner, const std::string& caption,
                const std::string& text) override;
  bool BrowseForFolder(QWidget* owner, std::string* folder) override;
  bool ChooseSaveFile(QWidget* owner, const std::string& title,
                      const std::string& filter_name,
                      const std::string& pattern, std::string* path) override;

  std::vector<Prompt> prompts;
  // Answers in order; when a queue is empty: No, and a cancelled browser.
  std::deque<bool> yes_no_answers;
  std::deque<std::optional<std::string>> folder_answers;
  std::deque<std::optional<std::string>> save_answers;
  // Runs at each prompt, while it is "shown".
  std::function<void(const Prompt&)> on_prompt;

 private:
  void Record(Prompt prompt);
};

}  // namespace vellumix::testing

#endif  // VELLUMIX_TESTS_SUPPORT_FAKE_PROMPTER_H_
