// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace solnea {

// One record of a CSV file (RFC 4180: fields between commas, in double quotes where they hold
// commas, quotes ("") or line breaks), with the line it starts on; problem says, in Japanese, why
// it cannot be used.
struct CsvRecord {
    int line = 0;
    QStringList fields;
    QString problem;
};

struct CsvTable {
    std::vector<CsvRecord> records; // the header first
    QString note; // how the text was read when that is worth saying (Excel's Shift_JIS)
    QString error; // the file cannot be read at all
};

// The text of a CSV file: UTF-8 with or without its BOM, or Shift_JIS as Excel saves it in
// Japan (converted, and said in note). A record with a stray quote is marked and the next line
// read on; a quote left open ends the table there.
CsvTable readCsv(const QByteArray &data);

} // namespace solnea
