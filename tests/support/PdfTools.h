#pragma once
// What a printed PDF holds, read with poppler's command-line tools, for the
// tests of printing: a page's text, the number of pages, the paper sizes.
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// The standard output of a shell command (empty when it cannot run).
inline std::string commandOutput(const std::string& command) {
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            text.append(buffer, n);
        ::pclose(pipe);
    }
    return text;
}

// The text of page `page` (from 1), laid out as on the paper unless `layout` is false.
inline std::string pdfPageText(const std::string& pdf, int page, bool layout = true) {
    return commandOutput(std::string("pdftotext ") + (layout ? "-layout " : "") + "-f " +
                         std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf + "' -");
}

// The text of page `page` line by line, top to bottom, with runs of blanks made one
// and empty lines left out.
inline std::vector<std::string> pdfPageLines(const std::string& pdf, int page) {
    std::vector<std::string> lines;
    std::istringstream in(pdfPageText(pdf, page));
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string joined;
        for (std::string word; words >> word;)
            joined += (joined.empty() ? "" : " ") + word;
        if (!joined.empty()) lines.push_back(joined);
    }
    return lines;
}

// The number of pages, or -1 when the file is no PDF.
inline int pdfPageCount(const std::string& pdf) {
    std::string info = commandOutput("pdfinfo '" + pdf + "' 2>&1");
    auto at = info.find("\nPages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 7));
}

// "w x h" in points for every page.
inline std::vector<std::string> pdfPaperSizes(const std::string& pdf) {
    std::string info = commandOutput("pdfinfo -f 1 -l 9999 '" + pdf + "' 2>&1");
    std::vector<std::string> sizes;
    std::regex size(R"(Page +\d+ size: +([\d.]+ x [\d.]+) pts)");
    for (auto it = std::sregex_iterator(info.begin(), info.end(), size); it != std::sregex_iterator(); ++it)
        sizes.push_back((*it)[1]);
    return sizes;
}

} // namespace testsupport
