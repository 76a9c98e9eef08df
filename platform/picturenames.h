// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCollator>
#include <QString>
#include <QStringList>

namespace solnea {

// The name endings of every picture format Qt's image plugins can read ("jpg", "png", "webp", …),
// in lower case.
const QStringList &pictureSuffixes();

// A picture by its name's ending after the last dot, in any case ("a.JPG", "b.Jpeg").
bool isPictureName(const QString &name);

// The order people expect of file names: digit runs compare as numbers (img2 before img10),
// letters without regard to case, in the user's language (Japanese when the locale is "C",
// whose collation knows no numbers). Names that compare equal fall back to their exact bytes,
// so the order is the same on every run.
class NaturalOrder
{
public:
    NaturalOrder();
    bool operator()(const QString &a, const QString &b) const;
    void sort(QStringList &names) const;

private:
    QCollator m_collator;
};

} // namespace solnea
