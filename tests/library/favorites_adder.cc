// SPDX-License-Identifier: GPL-3.0-or-later
// Adds favourites one by one, as another instance of the program would:
// favorites_adder FILE TAG COUNT adds "/m/TAG/0" to "/m/TAG/COUNT-1".
// The exit code is the number of additions that failed (at most 100).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "library/favorites.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s FILE TAG COUNT\n", argv[0]);
    return 100;
  }
  const vellumix::Favorites favorites(argv[1]);
  const int count = std::atoi(argv[3]);
  int failed = 0;
  for (int i = 0; i < count; ++i) {
    const std::string entry =
        std::string("/m/") + argv[2] + "/" + std::to_string(i);
    if (favorites.AddToFavorites({entry}) != vellumix::FavoritesResult::kDone) {
      ++failed;
    }
  }
  return failed < 100 ? failed : 100;
}
