// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/printshoppdf.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QUuid>

// Turns a PDF held by qpdf into PDF/X-4 for a print shop, changing the document in place. Neutral
// RGB colours in page and form streams become DeviceGray through token filters, which qpdf runs
// when it produces the stream data, not when they are added. What stays DeviceRGB is then tied to
// one shared ICC colour space, so the filters' resource names must be gathered before that
// replacement. Embedded fonts get subset tags, and an output intent and matching metadata finish
// the document. One set of object ids keeps forms and fonts shared between pages from being
// handled twice.
#define POINTERHOLDER_TRANSITION 4 // qpdf's own std::shared_ptr, no old PointerHolder

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <cmath>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace solnea {

namespace {

// Qt writes colours from 8-bit values: within half a step the three are one grey.
constexpr double kSameChannel = 0.5 / 255;
// The looks' soft black (#222) is for screens: on a press it would be a screen of dots at the
// edges of small type, so it and anything darker print solid.
constexpr double kSolidBlack = 0x26 / 255.0;

// Gives the operand for "g" or "G" from the mean of the three channels. #222 is 0.133, below the
// limit of 0.149, and gives "0"; a mean of 0.5 gives "0.5".
std::string grayOf(double r, double g, double b)
{
    const double v = (r + g + b) / 3;
    if (v <= kSolidBlack)
        return "0"; // black: 100 % K and nothing else
    if (v >= 1 - kSameChannel)
        return "1";
    // Past the two tests above v lies between 0.149 and 0.998, so a digit other than zero remains
    // after the point and the chopping stops there: "0.50000" becomes "0.5".
    QByteArray text = QByteArray::number(v, 'f', 5);
    while (text.endsWith('0'))
        text.chop(1);
    return text.toStdString();
}

// Exactly three numbers are needed, so an empty list from numbers() is never neutral. All three
// pairs are compared because small steps add up: 0.500, 0.501, 0.502 passes for both neighbours
// but fails between first and last, 0.002 against a limit of 0.00196.
bool neutral(const std::vector<double> &c)
{
    return c.size() == 3 && std::abs(c[0] - c[1]) <= kSameChannel && std::abs(c[1] - c[2]) <= kSameChannel
        && std::abs(c[0] - c[2]) <= kSameChannel;
}

// Rewrites a content stream's neutral RGB colours as DeviceGray ("g", "G"), leaving every other
// colour and operator as it stands. Qt selects its RGB space by a resource name ("/CSp cs") and
// then sets colours with "scn"; the selection is held back until it is known whether a grey
// follows, and given again before a colour that follows a grey written in its place.
class GrayColours final : public QPDFObjectHandle::TokenFilter
{
public:
    explicit GrayColours(std::set<std::string> rgbNames)
        : m_rgbNames(std::move(rgbNames))
    { }

    // Tokens that are not operators, white space included, pile up in m_operands until their
    // operator arrives. The operator then decides whether they are written, held back or replaced
    // by a grey. A branch that returns has dealt with operands and operator itself; the others
    // fall through to the two writes at the end.
    void handleToken(QPDFTokenizer::Token const &token) override
    {
        if (token.getType() != QPDFTokenizer::tt_word) {
            m_operands.push_back(token);
            return;
        }
        const std::string &op = token.getValue();
        if (op == "q") {
            // A held selection must go out before the "q". Copied into the saved state it would be
            // written inside the level, undone by "Q", and then written again from the copy.
            flushAll();
            m_saved.push_back(m_state);
        } else if (op == "Q") {
            flushAll();
            // "Q" brings back the outer level's colour space together with its gray flag, so a
            // later colour there knows whether its space must be selected again. A "Q" without a
            // "q" leaves the state alone.
            if (!m_saved.empty()) {
                m_state = m_saved.back();
                m_saved.pop_back();
            }
        } else if (op == "cs" || op == "CS") {
            Side &side = sideOf(op == "cs");
            // An earlier selection still held is written before side is overwritten, which keeps
            // the stream's order.
            flushAll();
            const std::string name = nameOperand();
            side.rgb = m_rgbNames.count(name) > 0 || name == "/DeviceRGB";
            side.name = name;
            side.gray = false;
            // Only an RGB selection waits, its operands and operator moved to pending together;
            // any other space is written at once below.
            if (side.rgb) {
                side.pending = m_operands;
                side.pending.push_back(token);
                m_operands.clear();
                return;
            }
        } else if (op == "sc" || op == "scn" || op == "SC" || op == "SCN") {
            Side &side = sideOf(op == "sc" || op == "scn");
            Side &other = sideOf(!(op == "sc" || op == "scn"));
            // Fill and stroke are independent: a grey on this side may drop its own held selection
            // but not the other side's.
            flush(other);
            const std::vector<double> c = numbers();
            // "/CSp cs 0.5 0.5 0.5 scn" leaves as " 0.5 g": "g" selects DeviceGray by itself, so
            // the held "cs" is dropped. The side stays marked as RGB, since later colours in the
            // stream still count on that space.
            if (side.rgb && neutral(c)) {
                side.pending.clear();
                writeGray(c, op == "sc" || op == "scn");
                side.gray = true;
                return;
            }
            // After such a grey the output is in DeviceGray while the stream believes it is in
            // RGB. A following "1 0 0 scn" therefore gets " /CSp cs" put before it. With a
            // selection still pending this is not needed, as the flush below writes it.
            if (side.rgb && side.pending.empty() && side.gray)
                write(" " + side.name + (op == "sc" || op == "scn" ? " cs" : " CS"));
            flush(side);
            side.gray = false;
        } else if (op == "rg" || op == "RG") {
            // "rg" selects the space and sets the colour in one go, so the name is recorded here
            // too: a plain "sc" after a grey can then have "/DeviceRGB" selected again.
            Side &side = sideOf(op == "rg");
            flushAll();
            const std::vector<double> c = numbers();
            side.rgb = true;
            side.name = "/DeviceRGB";
            side.gray = neutral(c);
            if (side.gray) {
                writeGray(c, op == "rg");
                return;
            }
        } else if (op == "g" || op == "G" || op == "k" || op == "K") {
            // These operators leave RGB, so three numbers in a later "sc" must not be read as an
            // RGB colour until a new selection.
            flushAll();
            Side &side = sideOf(op == "g" || op == "k");
            side.rgb = false;
            side.gray = false;
        } else {
            // Any other operator may paint, and painting straight after "cs" uses the new space's
            // initial colour, so a held selection cannot wait beyond this point.
            flushAll();
        }
        writeOperands();
        writeToken(token);
    }

    void handleEOF() override
    {
        // Held selections came earlier in the stream than the leftover operands, so they go first;
        // nothing collected is lost at the end.
        flushAll();
        writeOperands();
    }

private:
    struct Side {
        bool rgb = false; // the stream's own colour space is RGB
        bool gray = false; // a grey stands in its place since the last colour
        std::string name;
        std::vector<QPDFTokenizer::Token> pending; // a held back "cs" or "CS"
    };
    // Mirrors the part of the PDF graphics state that "q" saves and "Q" restores; m_saved holds
    // one copy for each open level.
    struct State {
        Side fill;
        Side stroke;
    };

    Side &sideOf(bool fill) { return fill ? m_state.fill : m_state.stroke; }

    std::string nameOperand() const
    {
        for (const auto &t : m_operands)
            if (t.getType() == QPDFTokenizer::tt_name)
                return t.getValue();
        return {};
    }

    // The operands as numbers, skipping white space and comments. An empty result makes neutral()
    // fail, so such a colour is passed on unchanged.
    std::vector<double> numbers() const
    {
        std::vector<double> c;
        for (const auto &t : m_operands) {
            const auto type = t.getType();
            if (type == QPDFTokenizer::tt_integer || type == QPDFTokenizer::tt_real)
                c.push_back(QByteArray::fromStdString(t.getValue()).toDouble());
            else if (type != QPDFTokenizer::tt_space && type != QPDFTokenizer::tt_comment)
                return {}; // a pattern's name, or anything else: not a plain colour
        }
        return c;
    }

    // Dropping the operands also drops the white space before them, hence the leading space that
    // parts the grey from the previous token.
    void writeGray(const std::vector<double> &c, bool fill)
    {
        m_operands.clear();
        write(" " + grayOf(c[0], c[1], c[2]) + (fill ? " g" : " G"));
    }

    // Once a held selection is written, the stream's own space really is in force, so gray is
    // cleared and no second selection follows. With nothing held, gray keeps its value, which the
    // reselection in handleToken depends on.
    void flush(Side &side)
    {
        for (const auto &t : side.pending)
            writeToken(t);
        if (!side.pending.empty())
            side.gray = false;
        side.pending.clear();
    }

    void flushAll()
    {
        flush(m_state.fill);
        flush(m_state.stroke);
    }

    void writeOperands()
    {
        for (const auto &t : m_operands)
            writeToken(t);
        m_operands.clear();
    }

    std::set<std::string> m_rgbNames;
    std::vector<QPDFTokenizer::Token> m_operands;
    State m_state;
    std::vector<State> m_saved;
};

// Throws when the profile cannot be opened; the text names the path for the user.
QByteArray profileData(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("印刷所向けの色プロファイルを読めません（libgs-common を入れてください）: %1")
                .arg(path)
                .toStdString());
    return file.readAll();
}

// The channel count must match the profile's own: 3 for an RGB profile, 4 for a CMYK one.
QPDFObjectHandle iccStream(QPDF &document, const QByteArray &data, int channels)
{
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&document, data.toStdString());
    stream.getDict().replaceKey("/N", QPDFObjectHandle::newInteger(channels));
    return stream;
}

bool isDeviceRgb(QPDFObjectHandle o)
{
    return o.isName() && o.getName() == "/DeviceRGB";
}

// Replaces the name wherever it stands in the array: "[/Indexed /DeviceRGB 255 ...]" keeps its
// other items and gets the profile's space as its base.
void tieArray(QPDFObjectHandle array, const QPDFObjectHandle &rgb)
{
    for (int i = 0; i < array.getArrayNItems(); ++i) {
        if (isDeviceRgb(array.getArrayItem(i)))
            array.setArrayItem(i, rgb);
    }
}

// Every DeviceRGB an object names as a colour space (an image's, a group's, a resource's, a
// pattern's or an indexed space's base) becomes the sRGB profile's space.
void tieRgb(QPDFObjectHandle object, const QPDFObjectHandle &rgb)
{
    if (object.isStream())
        object = object.getDict();
    if (object.isArray()) {
        // Indirect items are left out, since the caller passes in every object of the document by
        // itself. Following them would repeat work and could run in circles, for instance from a
        // page to its parent and back.
        for (QPDFObjectHandle item : object.aitems())
            if (!item.isIndirect())
                tieRgb(item, rgb);
        return;
    }
    if (!object.isDictionary())
        return;
    for (auto &[key, value] : object.ditems()) {
        // The value is one space for an image or a group, but a dictionary of named spaces in
        // resources. It is followed even when indirect, because reached alone it would lack the
        // key that marks it as a colour space. Coming here twice does no harm: a replaced name no
        // longer matches.
        if (key == "/ColorSpace" || key == "/CS") {
            if (isDeviceRgb(value)) {
                object.replaceKey(key, rgb);
            } else if (value.isArray()) {
                tieArray(value, rgb);
            } else if (value.isDictionary()) {
                for (auto &[name, space] : value.ditems()) {
                    if (isDeviceRgb(space))
                        value.replaceKey(name, rgb);
                    else if (space.isArray())
                        tieArray(space, rgb);
                }
            }
        } else if (!value.isIndirect() && (value.isDictionary() || value.isArray())) {
            tieRgb(value, rgb);
        }
    }
}

// The names a resource dictionary gives DeviceRGB, as "/CSp".
std::set<std::string> rgbNamesOf(QPDFObjectHandle resources)
{
    std::set<std::string> names;
    // Missing resources pass through as something that is not a dictionary and give an empty set;
    // the filter then still recognises "/DeviceRGB" selected by name.
    QPDFObjectHandle spaces = resources.isDictionary() ? resources.getKey("/ColorSpace") : resources;
    if (!spaces.isDictionary())
        return names;
    for (auto &[name, space] : spaces.ditems()) {
        if (isDeviceRgb(space))
            names.insert(name);
    }
    return names;
}

// A DefaultRGB in resources, so that "rg" and every DeviceRGB the stream selects is sRGB.
void addDefaultRgb(QPDFObjectHandle resources, const QPDFObjectHandle &rgb)
{
    if (!resources.isDictionary())
        return;
    QPDFObjectHandle spaces = resources.getKey("/ColorSpace");
    // Resources without colour spaces get a new dictionary. An existing DefaultRGB is overwritten,
    // so resources shared by several pages end up the same however often this runs.
    if (!spaces.isDictionary()) {
        spaces = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/ColorSpace", spaces);
    }
    spaces.replaceKey("/DefaultRGB", rgb);
}

// The forms a resource dictionary paints: their streams get the same greys.
void filterForms(QPDFObjectHandle resources, const QPDFObjectHandle &rgb, std::set<QPDFObjGen> &seen)
{
    if (!resources.isDictionary())
        return;
    QPDFObjectHandle objects = resources.getKey("/XObject");
    if (!objects.isDictionary())
        return;
    for (auto &[name, object] : objects.ditems()) {
        // Recording the id before going deeper stops the recursion when forms refer to each other,
        // and keeps a form used on several pages from getting two filters.
        if (!object.isStream() || !seen.insert(object.getObjGen()).second)
            continue;
        QPDFObjectHandle dict = object.getDict();
        // Images are XObjects too, but their data holds samples, not operators.
        if (!dict.getKey("/Subtype").isNameAndEquals("/Form"))
            continue;
        QPDFObjectHandle own = dict.getKey("/Resources");
        // A form looks up colour space names in its own resources, so its filter gets that set and
        // not the page's.
        object.addTokenFilter(std::make_shared<GrayColours>(rgbNamesOf(own)));
        addDefaultRgb(own, rgb);
        filterForms(own, rgb, seen);
    }
}

// The embedded font program under whichever of the three keys holds it; null when the font is not
// embedded.
QPDFObjectHandle fontFile(QPDFObjectHandle descriptor)
{
    for (const char *key : {"/FontFile2", "/FontFile3", "/FontFile"}) {
        QPDFObjectHandle file = descriptor.getKey(key);
        if (file.isStream())
            return file;
    }
    return QPDFObjectHandle::newNull();
}

// Qt embeds only the glyphs it draws but names the font as if whole; a subset's name carries six
// capitals and "+", the same for the same glyphs.
void tagSubset(QPDFObjectHandle font)
{
    static const QRegularExpression tagged(QStringLiteral("^/[A-Z]{6}\\+"));
    QPDFObjectHandle descendant = font;
    // A Type0 font is only a wrapper: descriptor and font file belong to its descendant. For other
    // fonts, descendant stays the font itself.
    if (font.getKey("/Subtype").isNameAndEquals("/Type0")) {
        QPDFObjectHandle descendants = font.getKey("/DescendantFonts");
        if (!descendants.isArray() || descendants.getArrayNItems() < 1)
            return;
        descendant = descendants.getArrayItem(0);
    }
    QPDFObjectHandle descriptor = descendant.getKey("/FontDescriptor");
    QPDFObjectHandle base = font.getKey("/BaseFont");
    // A name that already has a tag is left alone, so a second run does not stack tags.
    if (!descriptor.isDictionary() || !base.isName()
        || tagged.match(QString::fromStdString(base.getName())).hasMatch())
        return;
    QPDFObjectHandle file = fontFile(descriptor);
    if (!file.isStream())
        return; // not embedded: no subset
    // Qt tags the descriptor's name alone: that tag, else one from the glyphs themselves.
    QPDFObjectHandle fontName = descriptor.getKey("/FontName");
    const QString described = fontName.isName() ? QString::fromStdString(fontName.getName()) : QString();
    std::string tag;
    if (tagged.match(described).hasMatch()) {
        // From "/ABCDEF+Sans" this takes "ABCDEF", leaving out the slash, so that font and
        // descriptor agree.
        tag = described.mid(1, 6).toStdString();
    } else {
        // Hashing the stored bytes and the name makes the tag repeatable: the same subset gets the
        // same letters on each run. A digest byte of 30 gives 30 % 26 = 4, the letter E.
        const std::shared_ptr<Buffer> data = file.getRawStreamData();
        QCryptographicHash hash(QCryptographicHash::Md5);
        hash.addData(
            QByteArrayView(reinterpret_cast<const char *>(data->getBuffer()), qsizetype(data->getSize())));
        hash.addData(QByteArray::fromStdString(base.getName()));
        const QByteArray digest = hash.result();
        for (int i = 0; i < 6; ++i)
            tag += char('A' + uchar(digest[i]) % 26);
        // The descriptor gets the new tag as well, since its name has to match the font's.
        if (fontName.isName())
            descriptor.replaceKey(
                "/FontName", QPDFObjectHandle::newName("/" + tag + "+" + described.mid(1).toStdString()));
    }
    // The leading slash is cut before the tag goes in: "/Sans" becomes "/ABCDEF+Sans".
    const auto tagName = [&tag](QPDFObjectHandle name) {
        return QPDFObjectHandle::newName("/" + tag + "+" + name.getName().substr(1));
    };
    font.replaceKey("/BaseFont", tagName(base));
    QPDFObjectHandle own = descendant.getKey("/BaseFont");
    // The descendant of a Type0 font has a BaseFont of its own to rename; for a simple font it is
    // the same object, already done above.
    if (descendant.getObjGen() != font.getObjGen() && own.isName()
        && !tagged.match(QString::fromStdString(own.getName())).hasMatch())
        descendant.replaceKey("/BaseFont", tagName(own));
}

// The entities this writes for <, >, & and the double quote are ones XML defines as well: "A & B"
// becomes "A &amp; B".
QString xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QByteArray xmpPacket(
    const QString &title, const QString &creator, const QString &producer, const QDateTime &now)
{
    const QString date = now.toString(Qt::ISODate);
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The values go in through a single arg call, which replaces all the markers in one pass, so a
    // title that itself contains "%2" stays as typed. %3 and %5 fill several places each, so the
    // dates agree, as do the document and instance ids.
    const QString xml = QStringLiteral(
        "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
        " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "  <rdf:Description rdf:about=\"\"\n"
        "    xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
        "    xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
        "    xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\"\n"
        "    xmlns:xmpMM=\"http://ns.adobe.com/xap/1.0/mm/\"\n"
        "    xmlns:pdfxid=\"http://www.npes.org/pdfx/ns/id/\">\n"
        "   <dc:format>application/pdf</dc:format>\n"
        "   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
        "   <xmp:CreatorTool>%2</xmp:CreatorTool>\n"
        "   <xmp:CreateDate>%3</xmp:CreateDate>\n"
        "   <xmp:ModifyDate>%3</xmp:ModifyDate>\n"
        "   <xmp:MetadataDate>%3</xmp:MetadataDate>\n"
        "   <pdf:Producer>%4</pdf:Producer>\n"
        "   <pdf:Trapped>False</pdf:Trapped>\n"
        "   <pdfxid:GTS_PDFXVersion>PDF/X-4</pdfxid:GTS_PDFXVersion>\n"
        "   <xmpMM:DocumentID>uuid:%5</xmpMM:DocumentID>\n"
        "   <xmpMM:InstanceID>uuid:%5</xmpMM:InstanceID>\n"
        "   <xmpMM:VersionID>1</xmpMM:VersionID>\n"
        "   <xmpMM:RenditionClass>default</xmpMM:RenditionClass>\n"
        "  </rdf:Description>\n"
        " </rdf:RDF>\n"
        "</x:xmpmeta>\n"
        "<?xpacket end=\"w\"?>")
                            .arg(xmlEscaped(title), xmlEscaped(creator), date, xmlEscaped(producer), id);
    return xml.toUtf8();
}

// The information dictionary and the XMP metadata, saying the same.
void addDocumentKeys(QPDF &document)
{
    QPDFObjectHandle trailer = document.getTrailer();
    QPDFObjectHandle info = trailer.getKey("/Info");
    // Made as an indirect object, because the trailer has to refer to its information dictionary
    // by reference.
    if (!info.isDictionary()) {
        info = document.makeIndirectObject(QPDFObjectHandle::newDictionary());
        trailer.replaceKey("/Info", info);
    }
    // Missing keys and values that are not strings both read as empty.
    const auto text = [&info](const char *key) {
        QPDFObjectHandle value = info.getKey(key);
        return value.isString() ? QString::fromStdString(value.getUTF8Value()) : QString();
    };
    QString title = text("/Title");
    if (title.isEmpty())
        title = QStringLiteral("ソルネア");
    const QString creator = QStringLiteral("ソルネア");
    // The producer is only read here and repeated in the XMP; its entry in the dictionary stays as
    // it is.
    const QString producer = text("/Producer");
    // The clock is read once for both places, and in UTC, which the literal Z in the PDF date
    // relies on.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const std::string pdfDate = now.toString(QStringLiteral("'D:'yyyyMMddHHmmss'Z'")).toStdString();
    info.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(title.toStdString()));
    info.replaceKey("/Creator", QPDFObjectHandle::newUnicodeString(creator.toStdString()));
    info.replaceKey("/CreationDate", QPDFObjectHandle::newString(pdfDate));
    info.replaceKey("/ModDate", QPDFObjectHandle::newString(pdfDate));
    info.replaceKey("/Trapped", QPDFObjectHandle::newName("/False"));
    info.replaceKey("/GTS_PDFXVersion", QPDFObjectHandle::newString("PDF/X-4"));

    QPDFObjectHandle metadata
        = QPDFObjectHandle::newStream(&document, xmpPacket(title, creator, producer, now).toStdString());
    metadata.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/Metadata"));
    metadata.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
    // Takes the place of any metadata stream the document had, which could contradict the new
    // entries.
    document.getRoot().replaceKey("/Metadata", metadata);
}

} // namespace

void makePrintShopPdf(QPDF &document, const PdfPrintShop &shop)
{
    // Both profiles are read before anything is touched, so an unreadable one throws while the
    // document is still unchanged.
    const QByteArray press = profileData(shop.outputProfile);
    const QByteArray screen = profileData(shop.rgbProfile);
    // One indirect array serves the whole document, so the profile is embedded once however many
    // places refer to it.
    const QPDFObjectHandle rgb
        = document.makeIndirectObject(QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle> {
            QPDFObjectHandle::newName("/ICCBased"), iccStream(document, screen, 3)}));

    std::set<QPDFObjGen> seen;
    for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(document).getAllPages()) {
        QPDFObjectHandle resources = page.getObjectHandle().getKey("/Resources");
        page.addContentTokenFilter(std::make_shared<GrayColours>(rgbNamesOf(resources)));
        filterForms(resources, rgb, seen);
        addDefaultRgb(resources, rgb);
        QPDFObjectHandle fonts = resources.isDictionary() ? resources.getKey("/Font") : resources;
        if (fonts.isDictionary()) {
            for (auto &[name, font] : fonts.ditems()) {
                // Pages commonly share fonts; the first page that lists one has it tagged.
                if (font.isDictionary() && seen.insert(font.getObjGen()).second)
                    tagSubset(font);
            }
        }
    }
    // Only after the loop above: once DeviceRGB is replaced in the resources, rgbNamesOf finds no
    // names there, and the filters of later pages or forms would miss their greys.
    for (QPDFObjectHandle &object : document.getAllObjects())
        tieRgb(object, rgb);

    QPDFObjectHandle intent = QPDFObjectHandle::newDictionary();
    intent.replaceKey("/Type", QPDFObjectHandle::newName("/OutputIntent"));
    intent.replaceKey("/S", QPDFObjectHandle::newName("/GTS_PDFX"));
    // Not a registered printing condition: the profile itself, embedded, says what it is.
    intent.replaceKey("/OutputConditionIdentifier", QPDFObjectHandle::newString("Custom"));
    intent.replaceKey(
        "/OutputCondition", QPDFObjectHandle::newUnicodeString(shop.outputCondition.toStdString()));
    intent.replaceKey("/Info", QPDFObjectHandle::newUnicodeString(shop.outputCondition.toStdString()));
    // The press profile is embedded with four channels, so outputProfile has to name a CMYK
    // profile.
    intent.replaceKey("/DestOutputProfile", iccStream(document, press, 4));
    // Replaces any output intents already there, leaving this one as the only entry.
    document.getRoot().replaceKey("/OutputIntents",
        QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle> {document.makeIndirectObject(intent)}));
    addDocumentKeys(document);
}

} // namespace solnea
