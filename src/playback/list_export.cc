// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/list_export.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "common/atomic_file.h"
#include "common/file_copy.h"
#include "common/path.h"
#include "common/text.h"
#include "library/contents.h"
#include "library/scan.h"
#include "library/text_order.h"

namespace vellumix {
namespace {

// Writes album names as a text list, and a catalogue of albums as numbered HTML pages with a
// picture for each album. ExportHtml walks the albums in order: PictureCopier places the picture,
// CatalogueTracks picks the track names, and HtmlAlbumBlock makes the markup that is added to the
// current page, which is written when it is full or the walk ends. The album's index k ties these
// together, as it names the picture file, appears in the image tag and sets the breaks, so it must
// count from 0 across the whole export, not per page.
constexpr size_t kTracksPerAlbum = 20;
constexpr size_t kTracksPerColumn = 10;
constexpr size_t kAlbumsBetweenBreaks = 6;
constexpr size_t kLongName = 60;     // characters
constexpr size_t kShortenedTo = 57;  // characters, then "_"

constexpr char kColumn[] =
    "<TD valign=\"top\" width=\"320\" nowrap><font size=\"1\">\r\n";

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsAtIgnoringCase(std::string_view text, size_t at,
                          std::string_view pattern) {
  // `at` must not be past the end of `text`, or the unsigned subtraction would wrap to a huge
  // number.
  if (text.size() - at < pattern.size()) return false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (LowerAscii(text[at + i]) != LowerAscii(pattern[i])) return false;
  }
  return true;
}

// The extension that a mask such as "*.mp3" gives every match; empty when
// the mask leaves it open.
std::string MaskExtension(const std::string& mask) {
  // "*.mp3" gives ".mp3", while "*.m*" and "*." give nothing. The dot is kept, so that a bare
  // "mp3" inside a title is not taken for the extension.
  if (mask.size() < 3 || mask[0] != '*' || mask[1] != '.') return {};
  const std::string extension = mask.substr(1);
  if (extension.find_first_of("*?", 1) != std::string::npos) return {};
  return extension;
}

// The byte where UTF-8 character number `n` (0-based) begins, or the size.
size_t CharacterOffset(std::string_view text, size_t n) {
  size_t offset = 0;
  for (size_t count = 0; offset < text.size(); ++offset) {
    // Bytes of the form 10xxxxxx continue a character and are not counted, so a cut at the result
    // never splits one. In "aéb", character 2 begins at byte 3.
    if ((static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80) continue;
    if (count++ == n) return offset;
  }
  return offset;
}

size_t CharacterCount(std::string_view text) {
  size_t count = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

// The album's picture as "Vell/<k>.jpg": its cover, else folder.jpg, else
// default.jpg of the fallback folder, else the built-in picture, so that no
// page shows a broken picture.
class PictureCopier {
 public:
  explicit PictureCopier(const HtmlExportPlan& plan) : plan_(plan) {}

  void Copy(const std::string& folder, const std::string& target) {
    if (!plan_.pic_name.empty() &&
        CopyWholeFile(folder + "/" + plan_.pic_name, target, CopyMode::kReplace,
                      false) == CopyResult::kCopied) {
      return;
    }
    // When the cover has this very name, it was already tried above.
    if (plan_.pic_name != "folder.jpg" &&
        CopyWholeFile(folder + "/folder.jpg", target, CopyMode::kReplace,
                      false) == CopyResult::kCopied) {
      return;
    }
    const std::string fallback = plan_.fallback_folder + "/default.jpg";
    // The fallback is the same for every album, so one look serves the whole export; a default.jpg
    // added during it goes unnoticed.
    if (!default_checked_) {  // looked for once
      struct stat info;
      default_present_ = stat(fallback.c_str(), &info) == 0;
      default_checked_ = true;
    }
    if (default_present_ && CopyWholeFile(fallback, target, CopyMode::kReplace,
                                          false) == CopyResult::kCopied) {
      return;
    }
    if (!plan_.builtin_picture.empty()) {
      WriteWholeFile(target, plan_.builtin_picture);
    }
  }

 private:
  // Held by reference: the plan must outlive the copier.
  const HtmlExportPlan& plan_;
  bool default_checked_ = false;
  bool default_present_ = false;
};

// The album's first tracks by name, as its track list shows them: only
// those are sorted, so a large album costs little more than its listing.
std::vector<std::string> CatalogueTracks(const HtmlExportPlan::Album& album,
                                         const TextOrder& order) {
  std::vector<std::string> tracks;
  std::vector<ListedEntry> listing;
  if (album.mask.empty() || !ListFolder(album.folder, &listing)) return tracks;
  // The views point into the names held by `listing`, which must stay unchanged until the tracks
  // are copied out below.
  std::vector<std::string_view> names;
  for (const ListedEntry& entry : listing) {
    if (!entry.is_folder && MatchesFindMask(entry.name, album.mask)) {
      names.push_back(entry.name);
    }
  }
  const size_t shown = std::min(names.size(), kTracksPerAlbum);
  OrderAsTrackList(&names, order, shown);
  tracks.reserve(shown);
  for (size_t i = 0; i < shown; ++i) {
    tracks.push_back(CatalogueTrackName(std::string(names[i]), album.mask));
  }
  return tracks;
}

}  // namespace

std::string TabSeparated(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    // Each space followed by a hyphen becomes one tab, and what follows the hyphen stays: "A - B"
    // turns into "A", a tab and " B". A hyphen without a space before it is left alone.
    if (name[i] == ' ' && i + 1 < name.size() && name[i + 1] == '-') {
      out += '\t';
      ++i;
    } else {
      out += name[i];
    }
  }
  return out;
}

std::string AlbumListText(const std::vector<std::string>& names, bool tabs) {
  std::string text;
  size_t size = 0;
  // Two bytes more for each CR LF. This is an upper limit, since tabs and skipped names only
  // shorten the text.
  for (const std::string& name : names) size += name.size() + 2;
  text.reserve(size);
  for (const std::string& name : names) {
    // Such a name would read as two entries in a list of one name a line.
    if (HoldsLineBreak(name)) continue;
    text += tabs ? TabSeparated(name) : name;
    text += "\r\n";
  }
  return text;
}

bool WriteAlbumList(const std::string& path,
                    const std::vector<std::string>& names, bool tabs) {
  return WriteFileAtomically(path, AlbumListText(names, tabs));
}

std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Going byte by byte is enough for UTF-8, where the bytes of a longer character are never equal
  // to these ASCII signs.
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string CatalogueTrackName(const std::string& file_name,
                               const std::string& mask) {
  std::string name;
  const std::string extension = MaskExtension(mask);
  if (!extension.empty()) {
    // The extension is dropped wherever it occurs, in either case: with "*.mp3", "Intro.MP3"
    // becomes "Intro" and "a.mp3.mp3" becomes "a".
    for (size_t i = 0; i < file_name.size();) {
      if (EqualsAtIgnoringCase(file_name, i, extension)) {
        i += extension.size();
      } else {
        name += file_name[i++];
      }
    }
  } else {
    // With an open mask such as "*.*" the name is cut at its last dot; a name whose only dot comes
    // first, like ".hidden", stays whole.
    const size_t dot = file_name.rfind('.');
    name = dot == std::string::npos || dot == 0 ? file_name
                                                : file_name.substr(0, dot);
  }
  // Counted in characters, not bytes: 59 stay as they are, while 60 become 57 and "_".
  if (CharacterCount(name) >= kLongName) {
    name = name.substr(0, CharacterOffset(name, kShortenedTo)) + "_";
  }
  return name;
}

std::string HtmlPageHead() {
  return "<HTML>\r\n<HEAD><head><meta http-equiv=\"Content-Type\" "
         "content=\"text/html; charset=utf-8\"></HEAD>\r\n<BODY>\r\n";
}

std::string HtmlPageEnd() { return "</TABLE>\r\n</BODY>\r\n</HTML>"; }

std::string HtmlAlbumBlock(size_t k, const std::string& display_name,
                           const std::vector<std::string>& tracks) {
  std::string block = "<hr align=\"left\" height=\"2\" width=\"760\"><strong>";
  block += EscapeHtml(display_name);
  block += "</strong>\r\n";
  // The fixed text takes little more than 100 bytes, so even a 20-digit k fits.
  char picture[160];
  std::snprintf(picture, sizeof picture,
                "<TABLE cellspacing=\"0\" cellpadding=\"5\"><TR><TD><img "
                "src=\"Vell/%zu.jpg\" width=\"120\" height=\"120\"></img></TD>"
                "\r\n",
                k);
  block += picture;
  block += kColumn;
  for (size_t i = 0; i < tracks.size() && i < kTracksPerAlbum; ++i) {
    // The second column opens only when an eleventh track exists; with exactly ten the loop has
    // ended before this, and no empty column appears.
    if (i == kTracksPerColumn) {
      block += "</font></TD>\r\n";
      block += kColumn;
    }
    block += EscapeHtml(tracks[i]);
    block += "<br>\r\n";
  }
  block += "</font>\r\n</TD>\r\n</TR>\r\n</TABLE>";
  // k counts from 0, so the break follows albums 5, 11, 17 and so on.
  if ((k + 1) % kAlbumsBetweenBreaks == 0) {
    block += "<P STYLE=\"page-break-before: always\">";
  }
  block += "\r\n";
  return block;
}

bool ExportHtml(const HtmlExportPlan& plan, const ExportProgress& progress) {
  const std::string pictures = plan.output_folder + "/Vell";
  mkdir(pictures.c_str(), 0777);  // an existing folder is reused
  PictureCopier copier(plan);
  const TextOrder order;  // made on the thread that uses it
  size_t page_number = 1;
  // A page is written whole once complete; it is small.
  std::string page = HtmlPageHead();
  // Captured by reference, so each call writes the page and number as they stand at that moment.
  const auto end_page = [&plan, &page, &page_number] {
    page += HtmlPageEnd();
    WriteWholeFile(
        plan.output_folder + "/Vell" + std::to_string(page_number) + ".html",
        page);
  };
  bool stopped = false;
  for (size_t k = 0; k < plan.albums.size(); ++k) {
    // Asked only between albums, so a stop never leaves an album with its picture but no block.
    if (progress.stop_requested && progress.stop_requested()) {
      stopped = true;
      break;
    }
    const HtmlExportPlan::Album& album = plan.albums[k];
    copier.Copy(album.folder, pictures + "/" + std::to_string(k) + ".jpg");
    page +=
        HtmlAlbumBlock(k, album.display_name, CatalogueTracks(album, order));
    if (progress.step) progress.step(static_cast<int>(k + 1));
    if ((k + 1) % kAlbumsPerPage == 0) {
      end_page();
      ++page_number;
      page = HtmlPageHead();
    }
  }
  // Runs after a stop as well, so that the albums done since the last full page are still written.
  // An empty plan gives a single page without albums.
  end_page();
  return !stopped;
}

}  // namespace vellumix
