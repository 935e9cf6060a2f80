// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fake_prompter.h"

#include <QWidget>

namespace vellumix::testing {

// Logs each prompt, then answers it from the front of a queue the test fills. Record() runs before
// the queue is read, so on_prompt can still push the answer to the prompt it is seeing.
void FakePrompter::Record(Prompt prompt) {
  prompts.push_back(prompt);
  if (on_prompt) on_prompt(prompts.back());
}

void FakePrompter::Inform(QWidget* owner, const std::string& caption,
                          const std::string& text) {
  // A null owner is recorded as not visible.
  Record({Kind::kInform, caption, text, owner && owner->isVisible()});
}

bool FakePrompter::AskYesNo(QWidget* owner, const std::string& caption,
                            const std::string& text) {
  Record({Kind::kAskYesNo, caption, text, owner && owner->isVisible()});
  if (yes_no_answers.empty()) return false;
  const bool answer = yes_no_answers.front();
  yes_no_answers.pop_front();
  return answer;
}

bool FakePrompter::BrowseForFolder(QWidget* owner, std::string* folder) {
  // Recorded before an answer overwrites `*folder`, so the log keeps the starting folder.
  Record({Kind::kBrowseForFolder, "", *folder, owner && owner->isVisible()});
  // A queued nullopt cancels one call and is used up: with {nullopt, "/a"} the first call returns
  // false and the second yields "/a". Cancelling leaves `*folder` unchanged.
  if (folder_answers.empty() || !folder_answers.front()) {
    if (!folder_answers.empty()) folder_answers.pop_front();
    return false;
  }
  *folder = *folder_answers.front();
  folder_answers.pop_front();
  return true;
}

bool FakePrompter::ChooseSaveFile(QWidget* owner, const std::string& title,
                                  const std::string& filter_name,
                                  const std::string& pattern,
                                  std::string* path) {
  Record({Kind::kChooseSaveFile, title, filter_name + " (" + pattern + ")",
          owner && owner->isVisible()});
  // Cancels as in BrowseForFolder(); `*path` is written just when the result is true.
  if (save_answers.empty() || !save_answers.front()) {
    if (!save_answers.empty()) save_answers.pop_front();
    return false;
  }
  *path = *save_answers.front();
  save_answers.pop_front();
  return true;
}

}  // namespace vellumix::testing
