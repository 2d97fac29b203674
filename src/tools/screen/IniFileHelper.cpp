#include "tools/screen/IniFileHelper.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>

#include "tools/base/ToolPaths.h"

namespace Tarvo::Tool {

namespace {

std::atomic<std::size_t> gCapacity{512};

struct Line {
    std::string text;    // as written
    std::string section; // set on a "[section]" line
    std::string key;     // set on a "key=value" line
    std::string value;
    bool isSection = false, isKey = false;
};

std::string Trim(std::string s) {
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

bool Same(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::vector<Line> Parse(const std::string& path) {
    std::vector<Line> lines;
    const auto text = ReadWholeFile(path);
    if (!text) return lines;
    std::size_t start = 0;
    while (start < text->size()) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        Line l;
        l.text = text->substr(start, end - start);
        if (!l.text.empty() && l.text.back() == '\r') l.text.pop_back();
        const std::string t = Trim(l.text);
        if (t.size() >= 2 && t.front() == '[' && t.find(']') != std::string::npos) {
            l.isSection = true;
            l.section = Trim(t.substr(1, t.find(']') - 1));
        } else if (const std::size_t eq = t.find('='); eq != std::string::npos && t.front() != ';') {
            l.isKey = true;
            l.key = Trim(t.substr(0, eq));
            l.value = Trim(t.substr(eq + 1));
        }
        lines.push_back(std::move(l));
        start = end + 1;
    }
    return lines;
}

bool Save(const std::string& path, const std::vector<Line>& lines) {
    std::string out;
    for (const Line& l : lines) out += l.text + "\r\n";
    return WriteWholeFile(path, out).empty();
}

// [begin, end) of a section's lines after its header; begin == npos when the section is missing.
std::pair<std::size_t, std::size_t> SectionRange(const std::vector<Line>& lines, const std::string& section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].isSection || !Same(lines[i].section, section)) continue;
        std::size_t end = i + 1;
        while (end < lines.size() && !lines[end].isSection) ++end;
        return {i + 1, end};
    }
    return {std::string::npos, 0};
}

// Reads into the shared buffer as the profile functions do: a result that fills it to within two
// characters is taken as cut off, and the buffer doubles for another read.
std::optional<std::vector<std::string>> BufferedList(const std::vector<std::string>& entries, bool dropEmpty,
                                                     bool dropLast) {
    std::string joined;
    for (const std::string& e : entries) joined += e + '\0';
    while (true) {
        const std::size_t cap = gCapacity.load();
        const std::size_t n = std::min(joined.size(), cap > 2 ? cap - 2 : 0);
        if (n == 0) return std::nullopt;
        if (n < cap - 2) {
            std::string buffer = joined.substr(0, n);
            if (dropLast && !buffer.empty()) buffer.pop_back();
            std::vector<std::string> out;
            std::size_t start = 0;
            while (true) {
                const std::size_t nul = buffer.find('\0', start);
                std::string part = buffer.substr(start, nul == std::string::npos ? std::string::npos : nul - start);
                if (!(dropEmpty && part.empty())) out.push_back(std::move(part));
                if (nul == std::string::npos) break;
                start = nul + 1;
            }
            if (dropEmpty && out.empty()) return std::nullopt;
            return out;
        }
        gCapacity.store(cap * 2);
    }
}

} // namespace

std::size_t IniFileHelper::capacity() { return gCapacity.load(); }

std::string IniFileHelper::ReadValue(const std::string& section, const std::string& key, const std::string& filePath,
                                     const std::string& defaultValue) {
    const auto lines = Parse(filePath);
    const auto [begin, end] = SectionRange(lines, section);
    if (begin == std::string::npos) return defaultValue;
    for (std::size_t i = begin; i < end; ++i) {
        if (!lines[i].isKey || !Same(lines[i].key, key)) continue;
        const std::size_t cap = gCapacity.load();
        return lines[i].value.substr(0, cap - 1);
    }
    return defaultValue;
}

bool IniFileHelper::WriteValue(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& filePath) {
    // A line break or a bracketed key would make another line or section of the file.
    if (key.empty() || key.find_first_of("=\r\n[") != std::string::npos ||
        value.find_first_of("\r\n") != std::string::npos || section.find_first_of("]\r\n") != std::string::npos)
        return false;
    auto lines = Parse(filePath);
    Line entry;
    entry.text = key + "=" + value;
    entry.isKey = true;
    entry.key = key;
    entry.value = value;
    const auto [begin, end] = SectionRange(lines, section);
    if (begin == std::string::npos) {
        Line head;
        head.text = "[" + section + "]";
        head.isSection = true;
        head.section = section;
        lines.push_back(head);
        lines.push_back(entry);
        return Save(filePath, lines);
    }
    for (std::size_t i = begin; i < end; ++i) {
        if (lines[i].isKey && Same(lines[i].key, key)) {
            lines[i] = entry;
            return Save(filePath, lines);
        }
    }
    // After the section's last key, before the blank lines that part it from the next.
    std::size_t at = end;
    while (at > begin && !lines[at - 1].isKey) --at;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
    return Save(filePath, lines);
}

bool IniFileHelper::DeleteKey(const std::string& section, const std::string& key, const std::string& filePath) {
    auto lines = Parse(filePath);
    const auto [begin, end] = SectionRange(lines, section);
    if (begin == std::string::npos) return std::filesystem::exists(filePath);
    for (std::size_t i = begin; i < end; ++i) {
        if (lines[i].isKey && Same(lines[i].key, key)) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
            return Save(filePath, lines);
        }
    }
    return true;
}

bool IniFileHelper::DeleteSection(const std::string& section, const std::string& filePath) {
    auto lines = Parse(filePath);
    const auto [begin, end] = SectionRange(lines, section);
    if (begin == std::string::npos) return std::filesystem::exists(filePath);
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(begin - 1),
                lines.begin() + static_cast<std::ptrdiff_t>(end));
    return Save(filePath, lines);
}

std::optional<std::vector<std::string>> IniFileHelper::ReadSections(const std::string& filePath) {
    std::vector<std::string> names;
    for (const Line& l : Parse(filePath))
        if (l.isSection) names.push_back(l.section);
    return BufferedList(names, true, false);
}

std::optional<std::vector<std::string>> IniFileHelper::ReadKeys(const std::string& section,
                                                                const std::string& filePath) {
    const auto lines = Parse(filePath);
    const auto [begin, end] = SectionRange(lines, section);
    if (begin == std::string::npos) return std::nullopt;
    std::vector<std::string> keys;
    for (std::size_t i = begin; i < end; ++i)
        if (lines[i].isKey) keys.push_back(lines[i].key);
    return BufferedList(keys, true, false);
}

std::optional<std::vector<std::string>> IniFileHelper::ReadKeyValuePairs(const std::string& section,
                                                                         const std::string& filePath) {
    const auto lines = Parse(filePath);
    const auto [begin, end] = SectionRange(lines, section);
    if (begin == std::string::npos) return std::nullopt;
    std::vector<std::string> pairs;
    for (std::size_t i = begin; i < end; ++i)
        if (lines[i].isKey) pairs.push_back(lines[i].key + "=" + lines[i].value);
    return BufferedList(pairs, false, true);
}

} // namespace Tarvo::Tool
