// SPDX-License-Identifier: GPL-3.0-or-later
// Orders the albums a search offers by how well they fit the album folder.
#ifndef VELLUMIX_COVERS_COVER_RANKING_H_
#define VELLUMIX_COVERS_COVER_RANKING_H_

#include <string_view>
#include <vector>

#include "covers/cover_answers.h"
#include "covers/cover_keywords.h"

namespace vellumix {

// 0 (nothing alike) to 1 (the same) for two names, after case, accents,
// punctuation, a leading "The", bracketed additions ("(Deluxe Edition)")
// and subtitles ("Title: Music From ...") are set aside.
double NameSimilarity(std::string_view a, std::string_view b);

// The candidates that fit `wanted`, best first: by artist and album
// similarity (the artist's name before a short title set aside), then the
// year, then how well the edition fits the folder's bracketed additions,
// then a square and large picture, then the service's own order. Candidates
// whose album (or known artist) is too far off are left out.
std::vector<CoverCandidate> RankCandidates(const AlbumName& wanted,
                                           std::vector<CoverCandidate> offered);

}  // namespace vellumix

#endif  // VELLUMIX_COVERS_COVER_RANKING_H_
