// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the small HEIC and AVIF pictures the HEIF tests read: a landscape split red | blue, the
// same stored with a quarter turn in its container, a flat colour tagged Display P3, and a
// phone's photo with a thumbnail item of another colour. Then two grids built box by box from
// one coded 64 × 64 tile that every grid cell names: a real one of 2 × 2 tiles showing
// 120 × 100, and one of 141 × 141 tiles that declares 256 × 256 (a 1 MB file libheif would
// spend many seconds and hundreds of megabytes decoding).
#include <QByteArray>
#include <QColorSpace>
#include <QtGlobal>

#include <libheif/heif.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// One 8-bit RGB sample. The callbacks that draw a picture return it by value for each x, y, and
// pixels() stores its three bytes in the order r, g, b.
struct Pixel {
    uint8_t r, g, b;
};

// Builds an interleaved 8-bit RGB image by asking pixel for each position, row by row. The caller
// owns the result and releases it with heif_image_release; null means that libheif could not
// create the image or its plane.
heif_image *pixels(int width, int height, const std::function<Pixel(int x, int y)> &pixel)
{
    heif_image *image = nullptr;
    if (heif_image_create(width, height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image).code
            != heif_error_Ok
        || heif_image_add_plane(image, heif_channel_interleaved, width, height, 8).code != heif_error_Ok) {
        // The image exists already when it is only adding the plane that failed, so it has to be
        // released here.
        if (image)
            heif_image_release(image);
        return nullptr;
    }
    int stride = 0;
    uint8_t *plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Pixel p = pixel(x, y);
            // Rows are stride bytes apart, which libheif may make more than width * 3, so the row
            // is found by stride and only the place within it by three bytes a pixel.
            uint8_t *at = plane + y * stride + x * 3;
            at[0] = p.r;
            at[1] = p.g;
            at[2] = p.b;
        }
    }
    return image;
}

// thumbnail, when given, is stored as the picture's thumbnail item of at most thumbnailSide
// pixels, as phones store one, in its own colour so that a test sees which was read.
bool write(const std::string &path, heif_compression_format codec, int width, int height,
    const std::function<Pixel(int x, int y)> &pixel, heif_orientation orientation = heif_orientation_normal,
    const QByteArray &icc = {}, const std::function<Pixel(int x, int y)> &thumbnail = {},
    int thumbnailSide = 0)
{
    // Every step below runs only while ok holds, and the releases at the end test their pointers,
    // so a failure at any point still frees what had been made by then.
    heif_context *context = heif_context_alloc();
    heif_encoder *encoder = nullptr;
    bool ok = heif_context_get_encoder_for_format(context, codec, &encoder).code == heif_error_Ok;
    heif_image *image = nullptr;
    if (ok) {
        // Lossless 4:4:4, so that the colours read back are the ones written.
        heif_encoder_set_lossless(encoder, 1);
        heif_encoder_set_parameter(encoder, "chroma", "444");
        image = pixels(width, height, pixel);
        ok = image != nullptr;
    }
    if (ok) {
        // "prof" marks the bytes as a full ICC profile. It is attached to the image before
        // encoding, because the encoder takes it from there; the pixel values themselves are not
        // converted.
        if (!icc.isEmpty())
            heif_image_set_raw_color_profile(image, "prof", icc.constData(), size_t(icc.size()));
        heif_encoding_options *options = heif_encoding_options_alloc();
        // The turn goes into the container as a property and the coded pixels stay as drawn: a 96
        // × 64 picture turned by 90 degrees is still coded as 96 × 64 and shown as 64 × 96.
        options->image_orientation = orientation;
        heif_image_handle *handle = nullptr;
        ok = heif_context_encode_image(context, image, encoder, options, &handle).code == heif_error_Ok;
        // The thumbnail is drawn at the full size and libheif scales it to fit a square of
        // thumbnailSide: 640 × 480 with a side of 160 becomes 160 × 120. It needs the handle of
        // the main picture, to which it is linked.
        if (ok && thumbnail) {
            heif_image *small = pixels(width, height, thumbnail);
            ok = small
                && heif_context_encode_thumbnail(
                       context, small, handle, encoder, options, thumbnailSide, nullptr)
                        .code
                    == heif_error_Ok;
            if (small)
                heif_image_release(small);
        }
        if (handle)
            heif_image_handle_release(handle);
        // The context holds the encoded items in memory until here, so the file is written last,
        // after the thumbnail has been added, and not at all when an earlier step failed.
        ok = ok && heif_context_write_to_file(context, path.c_str()).code == heif_error_Ok;
        heif_encoding_options_free(options);
    }
    if (image)
        heif_image_release(image);
    if (encoder)
        heif_encoder_release(encoder);
    heif_context_free(context);
    if (!ok)
        std::fprintf(stderr, "heiffixtures: cannot write %s\n", path.c_str());
    return ok;
}

using Bytes = std::string;

// The low bytes of value, most significant first, as HEIF stores its numbers: number(0x1234, 2)
// gives 12 34. Higher bits are dropped, so each caller picks a width that holds its largest value.
Bytes number(quint64 value, int bytes)
{
    Bytes out;
    for (int i = bytes - 1; i >= 0; --i)
        out += char((value >> (8 * i)) & 0xff);
    return out;
}

// A box is a 4-byte size, a 4-character type and the payload. The size counts its own 8-byte
// header, so an empty payload gives 8.
Bytes box(const char *type, const Bytes &payload)
{
    return number(8 + payload.size(), 4) + type + payload;
}

// A box whose payload starts with a 1-byte version and 3 bytes of flags, so its contents begin 12
// bytes from its start, not 8.
Bytes fullBox(const char *type, int version, quint32 flags, const Bytes &payload)
{
    return box(type, number(quint64(version), 1) + number(flags, 3) + payload);
}

// The boxes directly inside bytes (type, whole box) in order.
std::vector<std::pair<Bytes, Bytes>> boxes(const Bytes &bytes, std::size_t from = 0)
{
    std::vector<std::pair<Bytes, Bytes>> out;
    // from must point at a box header: 0 for a whole file, 8 to look inside a plain box, 12 inside
    // a full box such as meta. Empty input gives an empty list.
    while (from + 8 <= bytes.size()) {
        quint64 size = 0;
        for (int i = 0; i < 4; ++i)
            size = (size << 8) | uchar(bytes[from + i]);
        // A size below 8 cannot cover the header and would keep the loop from advancing properly;
        // that includes 0 and 1, which the format gives special meanings not handled here. The
        // boxes found before it are still returned.
        if (size < 8 || from + size > bytes.size())
            break;
        out.push_back({bytes.substr(from + 4, 4), bytes.substr(from, size)});
        from += size;
    }
    return out;
}

// Reads a big-endian number and moves at past it. With bytes 0 it returns 0 and stays put, which
// is how tileOf passes over iloc fields that are declared to have no width.
quint64 read(const Bytes &b, std::size_t &at, int bytes)
{
    quint64 n = 0;
    for (int i = 0; i < bytes; ++i)
        n = (n << 8) | uchar(b[at++]);
    return n;
}

// Whole boxes, headers included, that grid() copies unchanged into the new file, except data,
// which is the bare coded picture without a box around it.
struct Tile {
    Bytes ftyp, hdlr, hvcC, data;
};

// The one coded picture of a small HEIC libheif wrote, with what a grid of it needs.
std::optional<Tile> tileOf(const Bytes &file)
{
    Tile tile;
    Bytes meta;
    for (const auto &[type, whole] : boxes(file)) {
        if (type == "ftyp")
            tile.ftyp = whole;
        if (type == "meta")
            meta = whole;
    }
    // meta is a full box, so its children start at 12. If the file had no meta this loop does not
    // run, and the check at the end returns nothing.
    for (const auto &[type, whole] : boxes(meta, 12)) {
        if (type == "hdlr")
            tile.hdlr = whole;
        if (type == "iprp")
            for (const auto &[inner, part] : boxes(whole, 8))
                if (inner == "ipco")
                    for (const auto &[property, bytes] : boxes(part, 8))
                        if (property == "hvcC")
                            tile.hvcC = bytes;
        if (type == "iloc") {
            // iloc says where each item's bytes lie. The reading position starts after the 8-byte
            // header, takes the version and skips the three bytes of flags.
            std::size_t at = 8;
            const int version = int(read(whole, at, 1));
            at += 3;
            const quint64 sizes = read(whole, at, 1);
            const quint64 more = read(whole, at, 1);
            // Field widths are packed two to a byte: 0x44 means 4-byte offsets and 4-byte lengths.
            // The index width exists only from version 1 on; in version 0 those bits are reserved.
            const int offsetSize = int(sizes >> 4), lengthSize = int(sizes & 15), baseSize = int(more >> 4);
            const int indexSize = version > 0 ? int(more & 15) : 0;
            const quint64 count = read(whole, at, version < 2 ? 2 : 4);
            for (quint64 i = 0; i < count; ++i) {
                // The fields must be read in this order even where the value is dropped, since
                // each read places the next: item id, construction method (from version 1), data
                // reference, then the base offset and the extents.
                read(whole, at, version < 2 ? 2 : 4);
                if (version > 0)
                    read(whole, at, 2);
                read(whole, at, 2);
                const quint64 base = read(whole, at, baseSize);
                const quint64 extents = read(whole, at, 2);
                for (quint64 e = 0; e < extents; ++e) {
                    read(whole, at, indexSize);
                    const quint64 offset = read(whole, at, offsetSize);
                    const quint64 length = read(whole, at, lengthSize);
                    // The first extent that is not empty and lies inside the file is taken.
                    // Offsets count from the start of the file here, and an extent's own offset is
                    // added to its item's base.
                    if (tile.data.empty() && base + offset + length <= file.size())
                        tile.data = file.substr(base + offset, length);
                }
            }
        }
    }
    if (tile.ftyp.empty() || tile.hdlr.empty() || tile.hvcC.empty() || tile.data.empty())
        return std::nullopt;
    return tile;
}

// A grid of rows × columns cells, each the same 64 × 64 tile, declared as width × height.
Bytes grid(const Tile &tile, int rows, int columns, int width, int height)
{
    // Item 1 is the grid and items 2 to tiles + 1 are its cells. Ids and counts are written in 2
    // bytes: 141 × 141 gives 19881 cells and 19882 items, below the limit of 65535.
    const int tiles = rows * columns;
    Bytes infe = fullBox("infe", 2, 0, number(1, 2) + number(0, 2) + "grid" + Bytes(1, '\0'));
    for (int i = 0; i < tiles; ++i) // hidden: only the grid is shown
        infe += fullBox("infe", 2, 1, number(quint64(i + 2), 2) + number(0, 2) + "hvc1" + Bytes(1, '\0'));
    const Bytes iinf = fullBox("iinf", 0, 0, number(quint64(tiles + 1), 2) + infe);
    // The reference runs from item 1 to the cells, and their order fills the grid row by row.
    // Listing a cell here is what makes it part of the picture.
    Bytes references = number(1, 2) + number(quint64(tiles), 2);
    for (int i = 0; i < tiles; ++i)
        references += number(quint64(i + 2), 2);
    const Bytes iref = fullBox("iref", 0, 0, box("dimg", references));
    // Properties are referred to by their place in ipco, counted from 1: 1 is the decoder
    // configuration, 2 the tile's size, 3 the size of the whole grid. Reordering them means
    // changing the associations below.
    const Bytes ipco = box("ipco",
        tile.hvcC + fullBox("ispe", 0, 0, number(64, 4) + number(64, 4))
            + fullBox("ispe", 0, 0, number(quint64(width), 4) + number(quint64(height), 4)));
    Bytes associations = number(quint64(tiles + 1), 4) + number(1, 2) + number(1, 1) + number(3, 1);
    // Each cell has two properties, 1 and 2. The top bit in 0x81 marks property 1 as essential, as
    // a reader cannot decode the tile without it.
    for (int i = 0; i < tiles; ++i)
        associations += number(quint64(i + 2), 2) + number(2, 1) + number(0x81, 1) + number(2, 1);
    const Bytes iprp = box("iprp", ipco + fullBox("ipma", 0, 0, associations));
    // Version and flags are 0, which makes the output width and height 2 bytes each. Rows and
    // columns are stored less one, so 141 is written as 140 and one byte reaches up to 256.
    const Bytes gridData = number(0, 1) + number(0, 1) + number(quint64(rows - 1), 1)
        + number(quint64(columns - 1), 1) + number(quint64(width), 2) + number(quint64(height), 2);
    const Bytes idat = box("idat", gridData);
    const Bytes pitm = fullBox("pitm", 0, 0, number(1, 2));
    // The locations: the grid's data in idat, every tile at the one coded picture in mdat, whose
    // place is known once the size of meta is.
    const auto meta = [&](quint64 dataAt) {
        Bytes locations = number(0x44, 1) + number(0, 1) + number(quint64(tiles + 1), 2);
        // The grid's own entry: construction method 1, meaning that its offset 0 counts from the
        // contents of idat. The cells below use method 0, an offset from the start of the file.
        locations += number(1, 2) + number(1, 2) + number(0, 2) + number(1, 2) + number(0, 4)
            + number(gridData.size(), 4);
        for (int i = 0; i < tiles; ++i)
            locations += number(quint64(i + 2), 2) + number(0, 2) + number(0, 2) + number(1, 2)
                + number(dataAt, 4) + number(tile.data.size(), 4);
        return fullBox(
            "meta", 0, 0, tile.hdlr + pitm + fullBox("iloc", 1, 0, locations) + iinf + iref + iprp + idat);
    };
    // Offsets have a fixed width of 4 bytes, so meta(0) is as long as the final meta and can be
    // measured first. The 8 is the header of mdat, which stands between meta and the coded
    // picture.
    const quint64 dataAt = tile.ftyp.size() + meta(0).size() + 8;
    return tile.ftyp + meta(dataAt) + box("mdat", tile.data);
}

// Encodes one flat tile with libheif, takes it apart with tileOf() and wraps it in both grids.
// tile.heic stays in the folder beside them.
bool writeGrids(const std::string &folder)
{
    const std::string small = folder + "/tile.heic";
    if (!write(small, heif_compression_HEVC, 64, 64, [](int, int) { return Pixel {40, 200, 60}; }))
        return false;
    std::ifstream in(small, std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::optional<Tile> tile = tileOf(file);
    if (!tile) {
        std::fprintf(stderr, "heiffixtures: no tile in %s\n", small.c_str());
        return false;
    }
    for (const auto &[name, bytes] : {std::pair {"grid.heic", grid(*tile, 2, 2, 120, 100)},
             {"grid-bomb.heic", grid(*tile, 141, 141, 256, 256)}}) {
        std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
        out << bytes;
        // Flushing before the check brings out write errors still hidden by the buffer; a file
        // that could not be opened fails here too.
        if (!out.flush())
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: solnea_heiffixtures FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    // The colours meet at x = 48, the middle of the 96 pixels, so that each half shows where it
    // went after a turn.
    const auto split = [](int x, int) { return x < 48 ? Pixel {230, 20, 20} : Pixel {20, 20, 230}; };
    const QByteArray p3 = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    // The same stored green serves the P3 pictures and the phone photo; only the attached profile
    // tells them apart.
    const auto flat = [](int, int) { return Pixel {40, 200, 60}; };
    // The chain stops at the first picture that fails, leaving the earlier ones in place, and the
    // program then exits with 1; a wrong call exits with 2.
    const bool ok = write(folder + "/split.heic", heif_compression_HEVC, 96, 64, split)
        && write(folder + "/split.avif", heif_compression_AV1, 96, 64, split)
        && write(folder + "/turned.heic", heif_compression_HEVC, 96, 64, split, heif_orientation_rotate_90_cw)
        && write(folder + "/p3.heic", heif_compression_HEVC, 64, 64, flat, heif_orientation_normal, p3)
        && write(folder + "/p3.avif", heif_compression_AV1, 64, 64, flat, heif_orientation_normal, p3)
        && write(
            folder + "/phone.heic", heif_compression_HEVC, 640, 480, flat, heif_orientation_normal, {},
            [](int, int) {
                return Pixel {230, 20, 20};
            },
            160)
        && writeGrids(folder);
    return ok ? 0 : 1;
}
