// SPDX-License-Identifier: GPL-3.0-or-later
// Exports of the whole library: the album list as plain or tab-separated
// text, and the printable HTML catalogue with a picture per album.
#ifndef VELLUMIX_PLAYBACK_LIST_EXPORT_H_
#define VELLUMIX_PLAYBACK_LIST_EXPORT_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vellumix {

// `name` with every blank that is directly followed by a dash replaced,
// together with the dash, by one TAB.
std::string TabSeparated(std::string_view name);

// One line per display name, each ending in CR LF; with `tabs` in the
// tab-separated form. A name holding CR or LF cannot be a line and is left
// out.
std::string AlbumListText(const std::vector<std::string>& names, bool tabs);

// Writes that text to `path`, whole or not at all; false on failure.
bool WriteAlbumList(const std::string& path,
                    const std::vector<std::string>& names, bool tabs);

// `text` with &, <, > and " written as character references.
std::string EscapeHtml(std::string_view text);

// How a track file is named in the catalogue: without the album format's
// extension (any case), cut to 57 characters and "_" when it has 60 or more.
std::string CatalogueTrackName(const std::string& file_name,
                               const std::string& mask);

// The fixed parts of a catalogue page.
std::string HtmlPageHead();
std::string HtmlPageEnd();

// The block of album row `k`: its name, its picture and up to twenty track
// names (already in their catalogue form) in two columns.
std::string HtmlAlbumBlock(size_t k, const std::string& display_name,
                           const std::vector<std::string>& tracks);

constexpr size_t kAlbumsPerPage = 48;

// What an HTML export needs, taken from the library before it starts, so
// that the export reads nothing of the program's while it runs.
struct HtmlExportPlan {
  struct Album {
    std::string display_name;
    std::string folder;  // absolute, without a trailing '/'
    std::string mask;    // the album's Formats entry, e.g. "*.mp3"
  };
  std::string output_folder;
  std::string pic_name;         // the cover's file name in album folders
  std::string fallback_folder;  // where "default.jpg" is looked up
  std::string builtin_picture;  // the bytes of a picture when it is absent
  std::vector<Album> albums;    // in the AlbumStore's order
};

// What the export asks of the one running it: whether to stop, and how far
// it has come.
struct ExportProgress {
  std::function<bool()> stop_requested;
  std::function<void(int done)> step;
};

// Writes the catalogue: pages "Vell<p>.html" of 48 albums and the pictures
// "Vell/<k>.jpg". A stop keeps what is written, ending the page under way.
// False when stopped before the end.
bool ExportHtml(const HtmlExportPlan& plan, const ExportProgress& progress);

}  // namespace vellumix

#endif  // VELLUMIX_PLAYBACK_LIST_EXPORT_H_
