#pragma once

#include <cstddef>
#include <string>

namespace solnea {

// A command's output file that never shows a cut version under its final name: everything goes
// into a private temporary file beside it, which replaces the old file only once it is complete
// and on disk. A device or pipe named as output (/dev/stdout, /dev/full) is written directly.
// Problems are one Japanese phrase with the system's reason.
class OutputFile
{
public:
    explicit OutputFile(std::string path);
    ~OutputFile(); // removes the temporary file unless committed
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    bool open(std::string *problem);
    // Where the output is written before commit; for writers that open files by name.
    const std::string &temporaryPath() const { return m_temporary; }
    // The open temporary file under a name of plain ASCII (/proc/self/fd/N), for writers that open
    // by name but would turn bytes that are not UTF-8 into other bytes.
    std::string descriptorPath() const { return "/proc/self/fd/" + std::to_string(m_fd); }
    bool write(const char *data, std::size_t size, std::string *problem);
    bool commit(std::string *problem);

private:
    bool fail(std::string *problem, int errorNumber);

    std::string m_path;
    std::string m_temporary;
    int m_fd = -1;
    bool m_direct = false; // the output is a device or pipe: the bytes are copied into it at commit
    bool m_committed = false;
};

} // namespace solnea
