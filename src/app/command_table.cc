// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_table.h"

#include <QtGlobal>
#include <utility>

namespace vellumix {

// Keeps one handler per command id: Register adds it, Run looks it up and calls it, and Replace
// swaps it.
void CommandTable::Register(int id, Handler handler) {
  // emplace leaves an existing entry alone, so without asserts the first handler keeps the id.
  const bool added = handlers_.emplace(id, std::move(handler)).second;
  Q_ASSERT_X(added, "CommandTable::Register", "a command registered twice");
  Q_UNUSED(added);
}

void CommandTable::Register(int id, std::function<void()> handler) {
  Register(id, [handler = std::move(handler)](intptr_t) { handler(); });
}

void CommandTable::Run(int id, intptr_t param) const {
  const auto found = handlers_.find(id);
  Q_ASSERT_X(found != handlers_.end(), "CommandTable::Run",
             "a command without a handler");
  if (found != handlers_.end()) found->second(param);
}

CommandTable::Handler CommandTable::Replace(int id, Handler handler) {
  // An id not yet registered gets an entry here, and the caller receives an empty handler.
  Handler& slot = handlers_[id];
  std::swap(slot, handler);
  return handler;
}

}  // namespace vellumix
