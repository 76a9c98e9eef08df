// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/japanesefont.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <memory>

namespace solnea {

namespace {

// The order of preferred decides, not that of the database, and the name comes back as spelled in
// the list, whatever case the database uses.
QString firstInstalled(const QStringList &preferred)
{
    const QStringList installed = QFontDatabase::families();
    for (const QString &family : preferred) {
        if (installed.contains(family, Qt::CaseInsensitive))
            return family;
    }
    // Any font that says it writes Japanese, else whatever fontconfig picks for sans-serif.
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    // The list can start with a serif face, so a name with Gothic or Sans in it is taken before
    // the first entry.
    for (const QString &family : japanese) {
        if (family.contains(QLatin1String("Gothic"), Qt::CaseInsensitive)
            || family.contains(QLatin1String("Sans"), Qt::CaseInsensitive))
            return family;
    }
    return japanese.isEmpty() ? QStringLiteral("sans-serif") : japanese.first();
}

// unique_ptr calls this only for a pointer that is not null, so a failed match needs no check
// here.
struct PatternFree {
    void operator()(FcPattern *p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

// What fontconfig answers for family at a weight: the family and the weight of the face it matched.
std::pair<QString, int> fontconfigMatch(const QString &family, int weight)
{
    Pattern pattern(FcPatternCreate());
    // fontconfig copies the string, so the temporary UTF-8 bytes need to last only for this
    // statement.
    FcPatternAddString(
        pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.toUtf8().constData()));
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8 *>("ja"));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, weight);
    // Both substitutions must come before FcFontMatch, which expects the user's rules and then the
    // defaults to be in the pattern.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match)
        return {QString(), 0};
    // name will point into match, so its text is copied into a QString before match is destroyed.
    // A property that is not there leaves null or 0.
    FcChar8 *name = nullptr;
    int matchedWeight = 0;
    FcPatternGetString(match.get(), FC_FAMILY, 0, &name);
    FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &matchedWeight);
    return {name ? QString::fromUtf8(reinterpret_cast<const char *>(name)) : QString(), matchedWeight};
}

} // namespace

// Looked up at the first call and kept, so a font installed later is seen only by the next run.
QString wallFontFamily()
{
    static const QString family = [] {
        const QString noto = QStringLiteral("Noto Sans CJK JP");
        // fontconfig substitutes freely: only an exact answer means the font is there.
        if (fontconfigMatch(noto, FC_WEIGHT_REGULAR).first.compare(noto, Qt::CaseInsensitive) == 0)
            return noto;
        return calendarFontFamily();
    }();
    return family;
}

QString calendarFontFamily()
{
    // The first two names belong to one font, which the database may list under its Japanese or
    // its Latin name.
    static const QString family = firstInstalled({
        QStringLiteral("ＭＳ ゴシック"),
        QStringLiteral("MS Gothic"),
        QStringLiteral("IPAGothic"),
        QStringLiteral("IPAexGothic"),
        QStringLiteral("Noto Sans Mono CJK JP"),
        QStringLiteral("Noto Sans CJK JP"),
        QStringLiteral("TakaoGothic"),
        QStringLiteral("VL Gothic"),
    });
    return family;
}

QString interfaceFontFamily()
{
    // Proportional faces come first; the fixed-width IPAGothic is the last resort of the list.
    static const QString family = firstInstalled({
        QStringLiteral("MS UI Gothic"),
        QStringLiteral("IPAPGothic"),
        QStringLiteral("IPAexGothic"),
        QStringLiteral("Noto Sans CJK JP"),
        QStringLiteral("TakaoPGothic"),
        QStringLiteral("VL PGothic"),
        QStringLiteral("IPAGothic"),
    });
    return family;
}

} // namespace solnea
