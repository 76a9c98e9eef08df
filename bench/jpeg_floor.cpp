// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of a thumbnail grid's work: every JPEG of a folder decoded by libjpeg at 1/8, in one
// process on one thread, nothing kept. bench/thumbnails.sh sets the grid's CPU time beside it.
// Usage: jpeg_floor FOLDER
#include <csetjmp>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared before it.
#include <dirent.h>
#include <jpeglib.h>
#include <string>
#include <vector>

namespace {

struct Failure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void fail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<Failure *>(info->err)->jump, 1);
}

bool decodeEighth(const std::string &path)
{
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    jpeg_decompress_struct info {};
    Failure failure {};
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = fail;
    std::vector<unsigned char> row;
    if (setjmp(failure.jump)) {
        jpeg_destroy_decompress(&info);
        std::fclose(file);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.scale_num = 1;
    info.scale_denom = 8;
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    row.resize(std::size_t(info.output_width) * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    DIR *folder = opendir(argv[1]);
    if (!folder)
        return 1;
    int decoded = 0;
    while (const dirent *entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0)
            decoded += decodeEighth(std::string(argv[1]) + '/' + name);
    }
    closedir(folder);
    std::printf("decoded %d\n", decoded);
    return 0;
}
