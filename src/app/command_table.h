// SPDX-License-Identifier: GPL-3.0-or-later
// What each command id does: the features register their handlers here,
// and every menu item, key and pane action runs its command through it.
#ifndef VELLUMIX_APP_COMMAND_TABLE_H_
#define VELLUMIX_APP_COMMAND_TABLE_H_

#include <cstdint>
#include <functional>
#include <unordered_map>

namespace vellumix {

class CommandTable {
 public:
  // `param` is what the sender passed with the command (the page for
  // Options), 0 from a menu or a key.
  using Handler = std::function<void(intptr_t param)>;

  // Each id once; a second handler for an id is a fault of the program.
  void Register(int id, Handler handler);
  void Register(int id, std::function<void()> handler);

  // Runs the handler of `id`. An id nobody registered fails in a debug
  // build and does nothing otherwise.
  void Run(int id, intptr_t param = 0) const;

  bool Has(int id) const { return handlers_.contains(id); }

  // Puts `handler` in the place of the one `id` has and returns that one,
  // so that a test can watch which commands arrive.
  Handler Replace(int id, Handler handler);

 private:
  std::unordered_map<int, Handler> handlers_;
};

}  // namespace vellumix

#endif  // VELLUMIX_APP_COMMAND_TABLE_H_
