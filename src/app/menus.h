// The main menu bar, built from its table.
#ifndef VELLUMIX_APP_MENUS_H_
#define VELLUMIX_APP_MENUS_H_

#include <functional>

class QMenu;
class QMenuBar;

namespace vellumix {

struct MainMenu {
  QMenu* view = nullptr;  // shows the current view by a check mark
  QMenu* play = nullptr;  // captioned after the detected player
};

// Fills `bar`; every item calls `run` with its command id.
MainMenu BuildMainMenu(QMenuBar* bar, const std::function<void(int)>& run);

}  // namespace vellumix

#endif  // VELLUMIX_APP_MENUS_H_
