#pragma once
// The rules of the entry editor that do not depend on its window: reading the
// numbers the user types, finding the record a save or delete acts on, the
// new record sequences of a save and a delete, and the names a copied media
// file may take.
#include "database/Records.h"

#include <QList>
#include <QString>

#include <optional>

namespace lv {

// The year in the year box: a whole decimal number (blanks around it
// allowed) that fits a stored Year; none otherwise.
std::optional<int> parseEditorYear(const QString &text);
// Points or Place: a number, rounded to a whole number with a half going to
// the even neighbour, that lies within [min, max]; none otherwise (empty,
// letters, out of range).
std::optional<int> parseRoundedNumber(const QString &text, int min, int max);

// A text field as a box shows it: a field that was never written holds zero
// bytes, which the box shows as empty.
QString editorFieldText(const QString &field);

// The record number (from 1) of the entry with this stored Year: the
// preferred record when it holds that year (the record the window shows),
// else the first record that does; 0 when none does (or year is 0).
int findEntryRecord(const QList<SongRecord> &records, int year, int preferred);
// True when record `number` of the file still holds `shown` byte for byte,
// or when no record was shown (number 0): nothing else wrote over the entry
// a window read.
bool recordStillStored(const QList<SongRecord> &records, int number, const SongRecord &shown);
// The entries (records whose Year is not 0).
int countEntries(const QList<SongRecord> &records);
// The record numbers of the entries, in order.
QList<int> entryNumbers(const QList<SongRecord> &records);

// The records of the file after a save: record `number` replaced, every
// other entry kept at its number, empty records written as all-zero gaps and
// gaps at the end dropped.
QList<SongRecord> recordsAfterSave(const QList<SongRecord> &records, int number, const SongRecord &changed);
// The records of the file after a delete: record `number` left out, the
// records after it (gaps included) moving down by one, gaps at the end
// dropped.
QList<SongRecord> recordsAfterDelete(const QList<SongRecord> &records, int number);

// The file name part of a media name (after its last '\' or '/').
QString mediaFileNamePart(const QString &name);
// The answer to the rename question with the source's extension rule: when
// its last four characters differ, ignoring case, from those of the source
// file's name, those four characters are appended.
QString renamedCopyName(const QString &answer, const QString &sourceFileName);
// True when a record can hold the text as it is (every character has a
// Windows-1252 byte); otherwise it would be stored with '?' in its place.
bool isStorableText(const QString &text);
// True when a name may become a file of the country folder: one plain file
// name, without '\', '/', ':', "..", control characters or blanks around it,
// that a record can hold.
bool isAcceptableCopyName(const QString &name);

} // namespace lv
