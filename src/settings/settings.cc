// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <limits>

namespace vellumix {
namespace {

// Keeps typed values in one QSettings file per program name, passing each through a converter on
// its way in or out: TextVariant and VariantText for text, VariantNumber for numbers.
// SettingsStore opens the file anew for an access, while SettingsReader holds one opening for a
// series of reads. ReplaceList and SettingsReader::ReadList take the same mutex, which a store
// hands to its copies and readers. A converter that fails leaves the caller's variable alone, so a
// default put there beforehand survives.
QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// These names are part of the stored format: a changed one no longer finds the lists already saved
// under it.
QString ListGroup(SettingsList list) {
  switch (list) {
    case SettingsList::kPaths:
      return QStringLiteral("Paths");
    case SettingsList::kSpecial:
      return QStringLiteral("Special");
    case SettingsList::kFormats:
      return QStringLiteral("Formats");
    case SettingsList::kStorefronts:
      return QStringLiteral("Storefronts");
  }
  return {};
}

// kPaths with index 2 gives "Paths/2". QSettings takes the slash as a group separator, which lets
// ReplaceList drop a whole list by removing its group.
QString ListKey(SettingsList list, int index) {
  return ListGroup(list) + QLatin1Char('/') + QString::number(index);
}

// Valid UTF-8 is stored as readable text; other bytes as a byte array, so
// that a name with odd bytes comes back exactly.
QVariant TextVariant(const std::string& text) {
  const QByteArray bytes = QByteArray::fromStdString(text);
  const QString decoded = QString::fromUtf8(bytes);
  // Decoding puts a replacement character in place of an invalid byte, so such text does not
  // encode back to the same bytes: a lone 0xFF would return as three other bytes.
  if (decoded.toUtf8() == bytes) return decoded;
  return bytes;
}

bool VariantText(const QVariant& value, std::string* text) {
  QByteArray bytes;
  switch (value.typeId()) {
    case QMetaType::QByteArray:
      bytes = value.toByteArray();
      break;
    case QMetaType::QString:
      bytes = value.toString().toUtf8();
      break;
    case QMetaType::QStringList:  // an unquoted text with commas
      // QSettings splits an unquoted value at its commas. Joining restores one text, but with
      // uniform spacing: "a,b" comes back as "a, b".
      bytes = value.toStringList().join(QStringLiteral(", ")).toUtf8();
      break;
    default:
      // A missing key yields an invalid QVariant, which converts to nothing. This false is what
      // ends the loop in ReadList.
      if (!value.canConvert<QString>()) return false;
      bytes = value.toString().toUtf8();
  }
  // A text ends at its first NUL, whatever follows it.
  const qsizetype nul = bytes.indexOf('\0');
  if (nul >= 0) bytes.truncate(nul);
  *text = bytes.toStdString();
  return true;
}

// Numbers read from the file arrive as strings, while one set in this process may still be an
// integer; any other type, or a missing key, leaves `ok` false. The last cast wraps the upper half
// of the unsigned range: "4294967295" becomes -1, but "4294967296" is refused.
bool VariantNumber(const QVariant& value, int32_t* number) {
  bool ok = false;
  qlonglong parsed = 0;
  if (value.typeId() == QMetaType::QString) {
    parsed = value.toString().trimmed().toLongLong(&ok);
  } else if (value.typeId() == QMetaType::Int ||
             value.typeId() == QMetaType::LongLong ||
             value.typeId() == QMetaType::UInt) {
    parsed = value.toLongLong(&ok);
  }
  // A stored value is 32 bits wide, read signed or unsigned.
  if (!ok || parsed < std::numeric_limits<int32_t>::min() ||
      parsed > std::numeric_limits<uint32_t>::max()) {
    return false;
  }
  *number = static_cast<int32_t>(static_cast<uint32_t>(parsed));
  return true;
}

class OpenSettings {
 public:
  explicit OpenSettings(const std::string& program_name)
      : settings_(QSettings::NativeFormat, QSettings::UserScope,
                  QLatin1String(kMakerName), ToQString(program_name)) {}

  QSettings* operator->() { return &settings_; }

  // Writes pending changes; false when the file could not be written.
  bool Sync() {
    // setValue changes only memory and reports nothing, so the status means something for a write
    // only after this sync.
    settings_.sync();
    return settings_.status() == QSettings::NoError;
  }

 private:
  QSettings settings_;
};

}  // namespace

std::string ProgramName(std::string_view executable_path) {
  // Without a slash, rfind gives npos, and adding 1 wraps to 0, so the whole path is taken as the
  // name.
  std::string name(executable_path.substr(executable_path.rfind('/') + 1));
  const size_t dot = name.rfind('.');
  // Only the last extension goes: "tool-1.2" becomes "tool-1". A leading dot is kept, so ".tool"
  // does not turn into an empty name.
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

SettingsStore::SettingsStore(std::string program_name)
    : program_name_(std::move(program_name)) {}

bool SettingsStore::SettingAccess(Access access, std::string_view name,
                                  int32_t* number) const {
  OpenSettings settings(program_name_);
  const QString key = ToQString(name);
  if (access == Access::kWrite) {
    // The same value again would rewrite the file for nothing.
    int32_t stored = 0;
    // A missing or unreadable stored value fails this test and is therefore overwritten.
    if (VariantNumber(settings->value(key), &stored) && stored == *number) {
      return true;
    }
    settings->setValue(key, *number);
    return settings.Sync();
  }
  return VariantNumber(settings->value(key), number);
}

bool SettingsStore::SettingAccess(Access access, std::string_view name,
                                  std::string* text) const {
  OpenSettings settings(program_name_);
  if (access == Access::kWrite) {
    settings->setValue(ToQString(name), TextVariant(*text));
    return settings.Sync();
  }
  return VariantText(settings->value(ToQString(name)), text);
}

void SettingsStore::WriteNumber(std::string_view name, int32_t value) const {
  SettingAccess(Access::kWrite, name, &value);
}

// Works on one entry without list_lock_; use ReadList or ReplaceList where the list must stay
// whole. An entry written beyond the end leaves a gap, and ReadList stops there.
bool SettingsStore::ListSettingAccess(Access access, SettingsList list,
                                      int index, std::string* text) const {
  OpenSettings settings(program_name_);
  if (access == Access::kWrite) {
    settings->setValue(ListKey(list, index), TextVariant(*text));
    return settings.Sync();
  }
  return VariantText(settings->value(ListKey(list, index)), text);
}

std::vector<std::string> SettingsStore::ReadList(SettingsList list) const {
  return SettingsReader(*this).ReadList(list);
}

void SettingsStore::ReplaceList(SettingsList list,
                                const std::vector<std::string>& entries) const {
  // Held until after the sync, so that no ReadList sharing the lock runs between the removal and
  // the last entry.
  const std::lock_guard<std::mutex> lock(*list_lock_);
  OpenSettings settings(program_name_);
  // Without this, a shorter list would keep the old tail: three entries written over five would
  // still be read back as five.
  settings->remove(ListGroup(list));
  for (size_t index = 0; index < entries.size(); ++index) {
    settings->setValue(ListKey(list, static_cast<int>(index)),
                       TextVariant(entries[index]));
  }
  settings.Sync();
}

void SettingsStore::RemoveValue(std::string_view name) const {
  OpenSettings settings(program_name_);
  settings->remove(ToQString(name));
  settings.Sync();
}

std::string SettingsStore::FilePath() const {
  OpenSettings settings(program_name_);
  return settings->fileName().toStdString();
}

std::string SettingsStore::MakerFolder() const {
  return QFileInfo(QString::fromStdString(FilePath()))
      .absolutePath()
      .toStdString();
}

// Lets the header declare the reader without naming QSettings; it adds nothing to its base.
class SettingsReader::Open : public OpenSettings {
 public:
  using OpenSettings::OpenSettings;
};

SettingsReader::SettingsReader(const SettingsStore& store)
    : open_(std::make_unique<Open>(store.program_name())),
      list_lock_(store.list_lock_) {}

// Defined here because unique_ptr needs the complete Open to destroy it.
SettingsReader::~SettingsReader() = default;

bool SettingsReader::Read(std::string_view name, int32_t* number) const {
  return VariantNumber((*open_)->value(ToQString(name)), number);
}

bool SettingsReader::Read(std::string_view name, std::string* text) const {
  return VariantText((*open_)->value(ToQString(name)), text);
}

std::vector<std::string> SettingsReader::ReadList(SettingsList list) const {
  const std::lock_guard<std::mutex> lock(*list_lock_);
  std::vector<std::string> entries;
  // No count is stored, so the first index without a readable text is the end.
  for (int index = 0;; ++index) {
    std::string entry;
    if (!VariantText((*open_)->value(ListKey(list, index)), &entry)) break;
    entries.push_back(std::move(entry));
  }
  return entries;
}

void DeleteSettingsTree(const SettingsStore& store) {
  QDir folder(QString::fromStdString(store.MakerFolder()));
  // The patterns cover the files of other program names too, along with lock files; the extra
  // filters include names that start with a dot.
  const QStringList files = folder.entryList(
      {QStringLiteral("*.conf"), QStringLiteral("*.conf.lock")},
      QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& file : files) folder.remove(file);
  // Only an empty folder goes; anything else in it is not ours to delete.
  folder.rmdir(folder.absolutePath());
}

}  // namespace vellumix
