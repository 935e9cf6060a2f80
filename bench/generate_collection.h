// SPDX-License-Identifier: GPL-3.0-or-later
// Makes synthetic collections for benchmarks: empty track files in album
// folders, in the shapes real collections have.
#ifndef VELLUMIX_BENCH_GENERATE_COLLECTION_H_
#define VELLUMIX_BENCH_GENERATE_COLLECTION_H_

#include <string>

namespace vellumix::bench {

enum class Shape {
  kNested,  // Artist/Year - Album/tracks
  kFlat,    // Artist - Album/tracks
  kDeep,    // Genre/Letter/Artist/Album/CD1, CD2
};

struct CollectionOptions {
  int albums = 1000;
  int tracks = 12;
  Shape shape = Shape::kNested;
  int albums_per_artist = 4;
  // Every this many albums goes into one of two special folders.
  int special_every = 50;
  // Every this many albums is flac instead of mp3.
  int flac_every = 5;
};

// Creates the collection below `root`; returns the number of albums made.
int GenerateCollection(const std::string& root,
                       const CollectionOptions& options);

}  // namespace vellumix::bench

#endif  // VELLUMIX_BENCH_GENERATE_COLLECTION_H_
