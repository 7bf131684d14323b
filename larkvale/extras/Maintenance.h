#pragma once
// Data maintenance of the main program: the conversion of version-1 song
// files (songs.lvd) into the entries files of today (songs.lv2).
#include <QByteArray>

class QWidget;

namespace lv {

// The songs.lv2 bytes of a version-1 file's bytes: record n stays record n,
// every field copied by the conversion's mapping; an empty version-1 record
// stays all zero, and empty records at the end are left out. A file whose
// length is not a whole number of records keeps its last, short record
// (read as its bytes followed by zeros). A record that would be damaged as a
// final entry (a Year out of range, a control character in a text) is not
// converted: the result is empty and *refusal names the record and field.
QByteArray convertLegacySongs(const QByteArray &legacyBytes, QString *refusal = nullptr);

// Converts the version-1 file of every country that has one and no songs.lv2
// yet, with the wait window and the messages UpdateMe and UpdateDone. A
// country whose new file cannot be written, or whose version-1 file holds a
// record that would be damaged, keeps its version-1 file (and its backup): it is named in an error message and
// UpdateDone is not shown. Returns true when every conversion succeeded.
bool UpdateDataFiles(QWidget *owner);

// At start-up, when the marker file deleteme.txt asks for it: the conversion
// without a question. True when the files were converted, so that the marker
// may go.
bool ConvertVersion1Files();

// The Maintenance menu's command: asks UpdateMe2 first.
bool UpdateDataFilesCommand();

} // namespace lv
