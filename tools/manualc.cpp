// manualc: the manual compiler. Reads the user's manual source (data/manual/corv92.manual)
// and writes it in two forms: the plain text the manual viewer shows and the printout
// prints (CORV92.MAN without its count line; every line at most 68 columns, plain ASCII),
// and an HTML page for a browser.
//
//   manualc SOURCE --text FILE.txt --html FILE.html
//
// Both files are written only when the whole source is sound; every fault is reported as
// "SOURCE:LINE: message" on stderr and makes the exit status 1.
//
// THE SOURCE FORMAT
//
// Lines of these kinds; paragraphs are separated by blank lines.
//   %% text          a comment, left out of both forms
//   = TEXT           a title line, centred
//   # 5. TEXT        a chapter: listed in the contents, written in capitals
//   ## TEXT          a section inside a chapter
//   - TEXT           an item of a list; its paragraph continues on the lines that follow
//   TEXT             a paragraph; its lines are joined and filled to 68 columns
//     TEXT           (two or more leading blanks) a line kept exactly as typed, for tables
//                    and examples; at most 68 columns
//   @contents        the list of chapters
//   @screens A B ..  the screens the current section explains, by their catalogue names;
//                    written as a "Screens:" line and gathered into the screen index
//   @index           the screen index: every screen of the catalogue in Page Down order
//                    with the section that explains it
//
// The compiler checks that every screen of the catalogue is named by exactly one @screens
// line and that every name there is a screen.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/catalogue_table.h"

namespace {

constexpr size_t kWidth = 68;

enum class Kind {
  kTitle,
  kChapter,
  kSection,
  kItem,
  kParagraph,
  kVerbatim,
  kContents,
  kScreens,
  kIndex,
  kBreak
};

struct Block {
  Kind kind;
  std::string text;                  // joined text, or the verbatim line
  std::vector<std::string> screens;  // for kScreens
  int line = 0;
};

struct Compiler {
  std::string source;
  int faults = 0;
  std::vector<Block> blocks;
  std::vector<std::string> chapters;
  std::map<std::string, std::string> sectionOfScreen;

  void fault(int line, const std::string& message) {
    std::cerr << source << ":" << line << ": " << message << "\n";
    ++faults;
  }

  static std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
  }

  void read(std::istream& in) {
    std::string raw;
    int n = 0;
    Block* open = nullptr;  // the paragraph or item that further lines continue
    std::string section;
    while (std::getline(in, raw)) {
      ++n;
      if (!raw.empty() && raw.back() == '\r') raw.pop_back();
      for (unsigned char c : raw) {
        if (c < 32 || c > 126) fault(n, "only printable ASCII characters are allowed");
      }
      std::string t = trim(raw);
      if (t.starts_with("%%")) continue;
      if (t.empty()) {
        open = nullptr;
        continue;
      }
      if (raw.starts_with("  ")) {
        std::string line = raw.substr(0, raw.find_last_not_of(' ') + 1);
        if (line.size() > kWidth) fault(n, "a kept line is wider than 68 columns");
        blocks.push_back({Kind::kVerbatim, line, {}, n});
        open = nullptr;
        continue;
      }
      auto add = [&](Kind k, const std::string& text) {
        blocks.push_back({k, text, {}, n});
        open = nullptr;
      };
      if (t.starts_with("## ")) {
        section = trim(t.substr(3));
        add(Kind::kSection, section);
      } else if (t.starts_with("# ")) {
        section = trim(t.substr(2));
        chapters.push_back(section);
        add(Kind::kChapter, section);
      } else if (t.starts_with("= ")) {
        add(Kind::kTitle, trim(t.substr(2)));
      } else if (t == "@contents") {
        add(Kind::kContents, "");
      } else if (t == "@index") {
        add(Kind::kIndex, "");
      } else if (t.starts_with("@screens")) {
        Block b{Kind::kScreens, "", {}, n};
        std::istringstream words(t.substr(8));
        for (std::string w; words >> w;) {
          bool known = false;
          for (const auto& row : corv::kCatalogueRows) known = known || row.name == w;
          if (!known) fault(n, "no screen is named " + w);
          if (sectionOfScreen.contains(w)) fault(n, "screen " + w + " is explained twice");
          sectionOfScreen[w] = section;
          b.screens.push_back(w);
        }
        if (b.screens.empty()) fault(n, "@screens names no screen");
        blocks.push_back(b);
        open = nullptr;
      } else if (t.starts_with("@")) {
        fault(n, "unknown directive " + t);
      } else if (t.starts_with("- ")) {
        blocks.push_back({Kind::kItem, trim(t.substr(2)), {}, n});
        open = &blocks.back();
      } else if (open != nullptr) {
        open->text += " " + t;
      } else {
        blocks.push_back({Kind::kParagraph, t, {}, n});
        open = &blocks.back();
      }
    }
    for (const auto& row : corv::kCatalogueRows) {
      if (!sectionOfScreen.contains(std::string(row.name))) {
        fault(n, "screen " + std::string(row.name) + " is explained nowhere (@screens)");
      }
    }
  }

  // Fills words into lines of at most kWidth columns: the first line starts with first,
  // the others with rest.
  void fill(std::vector<std::string>& out, const std::string& text, const std::string& first,
            const std::string& rest, int line) {
    std::istringstream words(text);
    std::string current = first;
    bool empty = true;
    for (std::string w; words >> w;) {
      if (!empty && current.size() + 1 + w.size() > kWidth) {
        out.push_back(current);
        current = rest;
        empty = true;
      }
      if (!empty) current += ' ';
      current += w;
      empty = false;
      if (current.size() > kWidth) fault(line, "a word does not fit in 68 columns: " + w);
    }
    if (!empty) out.push_back(current);
  }

  static std::string upper(std::string s) {
    for (char& c : s) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
  }

  static std::string indexLine(const std::string& name, const std::string& section) {
    std::string line = "  " + name;
    line.resize(10, ' ');
    return line + section;
  }

  std::vector<std::string> text() {
    std::vector<std::string> out;
    auto gap = [&] {
      if (!out.empty() && !out.back().empty()) out.emplace_back();
    };
    Kind last = Kind::kBreak;
    for (const Block& b : blocks) {
      switch (b.kind) {
        case Kind::kTitle: {
          if (b.text.size() > kWidth) fault(b.line, "a title is wider than 68 columns");
          size_t pad = b.text.size() < kWidth ? (kWidth - b.text.size()) / 2 : 0;
          out.push_back(std::string(pad, ' ') + b.text);
          break;
        }
        case Kind::kChapter:
          gap();
          out.emplace_back();
          if (b.text.size() > kWidth) fault(b.line, "a chapter title is wider than 68 columns");
          out.push_back(upper(b.text));
          out.emplace_back();
          break;
        case Kind::kSection:
          gap();
          if (b.text.size() > kWidth) fault(b.line, "a section title is wider than 68 columns");
          out.push_back(b.text);
          out.push_back(std::string(b.text.size(), '-'));
          break;
        case Kind::kItem:
          if (last != Kind::kItem) gap();
          fill(out, b.text, "  - ", "    ", b.line);
          break;
        case Kind::kParagraph:
          gap();
          fill(out, b.text, "", "", b.line);
          break;
        case Kind::kVerbatim:
          if (last != Kind::kVerbatim) gap();
          out.push_back(b.text);
          break;
        case Kind::kContents:
          gap();
          for (const auto& c : chapters) out.push_back("  " + c);
          break;
        case Kind::kScreens: {
          gap();
          std::string list;
          for (const auto& s : b.screens) list += (list.empty() ? "" : ", ") + s;
          fill(out, list, "Screens: ", "         ", b.line);
          break;
        }
        case Kind::kIndex:
          gap();
          for (const auto& row : corv::kCatalogueRows) {
            std::string name(row.name);
            std::string line = indexLine(name, sectionOfScreen[name]);
            if (line.size() > kWidth) fault(b.line, "index line too wide for screen " + name);
            out.push_back(line);
          }
          break;
        case Kind::kBreak:
          break;
      }
      last = b.kind;
    }
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
  }

  static std::string escape(const std::string& s) {
    std::string r;
    for (char c : s) {
      switch (c) {
        case '<':
          r += "&lt;";
          break;
        case '>':
          r += "&gt;";
          break;
        case '&':
          r += "&amp;";
          break;
        case '"':
          r += "&quot;";
          break;
        default:
          r += c;
      }
    }
    return r;
  }

  static std::string anchor(const std::string& s) {
    std::string r;
    for (char c : s) {
      if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        r += c;
      else if (c >= 'A' && c <= 'Z')
        r += static_cast<char>(c - 'A' + 'a');
      else if (!r.empty() && r.back() != '-')
        r += '-';
    }
    while (!r.empty() && r.back() == '-') r.pop_back();
    return r;
  }

  std::string html() {
    std::ostringstream h;
    h << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<title>Corvalis/1040 User's Manual</title>\n<style>\n"
         "body { max-width: 46em; margin: 2em auto; font-family: sans-serif; line-height: 1.4 }\n"
         "pre { background: #f4f4f4; padding: 0.5em }\n"
         ".title { text-align: center; font-weight: bold }\n"
         "</style>\n</head>\n<body>\n";
    Kind last = Kind::kBreak;
    auto closeOpen = [&](Kind next) {
      if (last == Kind::kItem && next != Kind::kItem) h << "</ul>\n";
      if (last == Kind::kVerbatim && next != Kind::kVerbatim) h << "</pre>\n";
    };
    for (const Block& b : blocks) {
      closeOpen(b.kind);
      switch (b.kind) {
        case Kind::kTitle:
          h << "<p class=\"title\">" << escape(b.text) << "</p>\n";
          break;
        case Kind::kChapter:
          h << "<h2 id=\"" << anchor(b.text) << "\">" << escape(b.text) << "</h2>\n";
          break;
        case Kind::kSection:
          h << "<h3>" << escape(b.text) << "</h3>\n";
          break;
        case Kind::kItem:
          if (last != Kind::kItem) h << "<ul>\n";
          h << "<li>" << escape(b.text) << "</li>\n";
          break;
        case Kind::kParagraph:
          h << "<p>" << escape(b.text) << "</p>\n";
          break;
        case Kind::kVerbatim:
          if (last != Kind::kVerbatim) h << "<pre>";
          h << escape(b.text) << "\n";
          break;
        case Kind::kContents:
          h << "<ul>\n";
          for (const auto& c : chapters) {
            h << "<li><a href=\"#" << anchor(c) << "\">" << escape(c) << "</a></li>\n";
          }
          h << "</ul>\n";
          break;
        case Kind::kScreens: {
          h << "<p><em>Screens:</em> ";
          for (size_t i = 0; i < b.screens.size(); ++i) {
            h << (i ? ", " : "") << "<code id=\"screen-" << anchor(b.screens[i]) << "\">"
              << escape(b.screens[i]) << "</code>";
          }
          h << "</p>\n";
          break;
        }
        case Kind::kIndex:
          h << "<table>\n";
          for (const auto& row : corv::kCatalogueRows) {
            std::string name(row.name);
            h << "<tr><td><a href=\"#screen-" << anchor(name) << "\"><code>" << escape(name)
              << "</code></a></td><td>" << escape(sectionOfScreen[name]) << "</td></tr>\n";
          }
          h << "</table>\n";
          break;
        case Kind::kBreak:
          break;
      }
      last = b.kind;
    }
    closeOpen(Kind::kBreak);
    h << "</body>\n</html>\n";
    return h.str();
  }
};

bool writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  std::string source, textPath, htmlPath;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--text" && i + 1 < argc) {
      textPath = argv[++i];
    } else if (a == "--html" && i + 1 < argc) {
      htmlPath = argv[++i];
    } else if (source.empty() && !a.starts_with("--")) {
      source = a;
    } else {
      std::cerr << "usage: manualc SOURCE --text FILE.txt --html FILE.html\n";
      return 1;
    }
  }
  if (source.empty() || textPath.empty() || htmlPath.empty()) {
    std::cerr << "usage: manualc SOURCE --text FILE.txt --html FILE.html\n";
    return 1;
  }
  std::ifstream in(source);
  if (!in) {
    std::cerr << "manualc: can't open " << source << "\n";
    return 1;
  }
  Compiler c;
  c.source = source;
  c.read(in);
  std::vector<std::string> lines = c.text();
  std::string html = c.html();
  if (c.faults > 0) return 1;
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  if (!writeFile(textPath, text) || !writeFile(htmlPath, html)) {
    std::cerr << "manualc: can't write the output\n";
    return 1;
  }
  return 0;
}
