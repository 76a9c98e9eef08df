// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/imprintcsv.h"

#include <QStringDecoder>

namespace solnea {

namespace {

// The text as written: UTF-8, else Excel's Shift_JIS; null when it is neither.
QString decoded(const QByteArray &data, QString &note)
{
    // Stateless also makes a character cut off at the end of the data count as an error.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(data);
    // UTF-8 is tried first because its byte rules are strict: Japanese text in Shift_JIS seldom
    // passes as UTF-8.
    if (!utf8.hasError())
        return text.startsWith(QChar(0xfeff)) ? text.mid(1) : text;
    QStringDecoder sjis("Shift_JIS");
    // Not every Qt build has this codec.
    if (sjis.isValid()) {
        text = sjis(data);
        if (!sjis.hasError()) {
            note = QStringLiteral("CSV を Shift_JIS（Excel の既定）として読みました。"
                                  "次からは「CSV UTF-8」で保存すると確実です");
            return text;
        }
    }
    // Null, not merely empty: readCsv() tells unreadable text by isNull().
    return QString();
}

} // namespace

// Walks the text once, one record per turn of the outer loop. wasQuoted stays set after the
// closing quote, which is how text following it is recognised as stray.
CsvTable readCsv(const QByteArray &data)
{
    CsvTable table;
    const QString text = decoded(data, table.note);
    // Empty data may decode to a null string too; that is an empty table, not an error.
    if (text.isNull() && !data.isEmpty()) {
        table.error = QStringLiteral("CSV の文字コードが読めません。Excel では「CSV UTF-8（コンマ区切り）」で"
                                     "保存し直してください");
        return table;
    }
    int line = 1;
    qsizetype at = 0;
    const qsizetype n = text.size();
    while (at < n) {
        CsvRecord record;
        record.line = line;
        QString field;
        bool quoted = false; // inside quotes
        bool wasQuoted = false; // this field began with a quote
        bool done = false;
        while (!done) {
            if (at >= n) {
                if (quoted)
                    record.problem = QStringLiteral("引用符（\"）が閉じていません");
                // The last record needs no line break after it.
                record.fields << field;
                break;
            }
            const QChar c = text[at++];
            if (quoted) {
                // Tested before the closing quote, so that "a""b" gives a"b rather than ending at
                // the second quote.
                if (c == u'"' && at < n && text[at] == u'"') {
                    field += u'"';
                    ++at;
                } else if (c == u'"') {
                    quoted = false;
                } else {
                    // Breaks inside quotes count as well, so later records report the right
                    // starting line.
                    if (c == u'\n')
                        ++line;
                    field += c;
                }
                continue;
            }
            if (c == u',') {
                record.fields << field;
                field.clear();
                wasQuoted = false;
            } else if (c == u'\r' || c == u'\n') {
                // CR LF is taken as one break and counted once.
                if (c == u'\r' && at < n && text[at] == u'\n')
                    ++at;
                ++line;
                record.fields << field;
                done = true;
            } else if (c == u'"' && field.isEmpty() && !wasQuoted) {
                quoted = wasQuoted = true;
            } else if (c == u'"' || wasQuoted) {
                // A quote inside a field, or text after its closing quote.
                if (record.problem.isEmpty())
                    record.problem = QStringLiteral("引用符（\"）の位置が正しくありません");
                field += c;
            } else {
                field += c;
            }
        }
        // A blank line is no record; a quote left open ends the table.
        const bool blank = record.fields.size() == 1 && record.fields.front().isEmpty() && !wasQuoted;
        // A line holding only "" is kept as a record with one empty field, since wasQuoted is
        // still set.
        if (!blank || !record.problem.isEmpty())
            table.records.push_back(std::move(record));
    }
    return table;
}

} // namespace solnea
