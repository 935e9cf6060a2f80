// SPDX-License-Identifier: GPL-3.0-or-later
// Makes what is missing of the demo collection in the folder given:
//   vellumix_demo_collection <folder>
#include <QGuiApplication>
#include <cstdio>

#include "demo/demo_collection.h"

int main(int argc, char** argv) {
  // Drawing the covers needs fonts, not a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  std::string error;
  if (!vellumix::demo::MakeDemoCollection(argv[1], &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
