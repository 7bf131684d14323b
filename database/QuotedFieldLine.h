#pragma once
// The line syntax of hosts.lvd, update package files and the package list:
// one record per line ending CR LF, fields separated by commas, texts in
// double quotes, numbers bare.
//
// The reader takes fields one after another without regard to line ends: a
// quoted field runs to its closing quote, an unquoted field to the next comma
// or line end and loses leading and trailing blanks. A record with a missing or
// extra field therefore shifts every later field. Empty lines between records
// are passed over.
//
// The writer replaces a double quote inside a text with a single quote ('),
// since the syntax has no escape for it and a quote would end the field early.
#include <QByteArray>
#include <QString>

namespace lv {

class QuotedFieldReader {
public:
    explicit QuotedFieldReader(QByteArray bytes);
    // True when no field is left (only blanks and line ends remain).
    bool atEnd() const;
    // The next field as text (Windows-1252); "" at the end.
    QString text();
    // The next field as raw bytes (quotes removed, unquoted fields trimmed).
    QByteArray field();
    // The next field as a number: a decimal integer with an optional sign,
    // blanks around it ignored. Anything else, or a value out of range of
    // the type, reads as 0.
    qint16 int16();
    qint32 int32();
    qint64 int64();
    // The byte offset of the next character to read.
    qsizetype position() const { return pos_; }

private:
    QByteArray bytes_;
    qsizetype pos_ = 0;
};

class QuotedFieldWriter {
public:
    QuotedFieldWriter &text(const QString &value);
    QuotedFieldWriter &number(qint64 value);
    // The fields written so far, comma separated, followed by CR LF.
    QByteArray line() const;

private:
    QByteArray fields_;
    bool first_ = true;
};

// A text as the writer stores it: double quotes become single quotes.
QString quotedFieldText(const QString &value);

} // namespace lv
