// SPDX-License-Identifier: GPL-3.0-or-later
// swaymsg as sway takes what it is told: its arguments joined into one command, split at blanks,
// refused at a command separator (';' or ','), and the path of "output NAME bg PATH MODE" expanded
// with wordexp(3) as sway's output command does (commands, variables and all). Each call appends
// to $SOLNEA_SWAYMSG_LOG one line: the command, a tab, and what the path expanded to (or an error).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <wordexp.h>

int main(int argc, char **argv)
{
    std::string command;
    for (int i = 1; i < argc; ++i)
        command += (i > 1 ? " " : "") + std::string(argv[i]);
    std::vector<std::string> words;
    std::string word;
    for (const char c : command + ' ') {
        if (c == ' ' || c == '\t' || c == '\n') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    std::string expanded = "error: not output NAME bg PATH MODE";
    if (command.find_first_of(";,") != std::string::npos) {
        expanded = "error: a second command";
    } else if (words.size() >= 5 && words[0] == "output" && words[2] == "bg") {
        std::string path;
        for (std::size_t i = 3; i + 1 < words.size(); ++i)
            path += (i > 3 ? " " : "") + words[i];
        wordexp_t p;
        if (wordexp(path.c_str(), &p, 0) == 0) {
            expanded.clear();
            for (std::size_t i = 0; i < p.we_wordc; ++i)
                expanded += (i ? " " : "") + std::string(p.we_wordv[i]);
            wordfree(&p);
        } else {
            expanded = "error: wordexp refused " + path;
        }
    }
    const char *log = std::getenv("SOLNEA_SWAYMSG_LOG");
    if (FILE *f = log ? std::fopen(log, "a") : nullptr) {
        std::fprintf(f, "%s\t%s\n", command.c_str(), expanded.c_str());
        std::fclose(f);
    }
    return expanded.rfind("error", 0) == 0 ? 1 : 0;
}
