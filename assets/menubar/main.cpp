// Writes the page's menu bar once per language, as the page's script
// builds it (web/js/menus.mjs: the same elements, classes and roles, so
// that its boxes are the same when the script takes over), and the style
// rules that show the copy of the page's language alone.
//
//   tiraluk_menubar_html <menubar.html> <menubar.css> de [<code>=<catalogue>...]
//
// A catalogue is what web/tools/catalogue.mjs writes with --flat: records
// of context, German source and translation, each ended by a NUL byte.
#include "board/MenuTable.h"
#include "text/Texts.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using namespace tiraluk;

namespace {

struct Language {
    std::string code;
    std::map<std::string, std::string> texts;  // "<context>\x04<source>" -> translation

    std::string translate(const char* context, const std::string& source) const
    {
        auto it = texts.find(std::string(context) + '\x04' + source);
        return it == texts.end() ? source : it->second;
    }
};

bool readCatalogue(const std::string& path, Language& language)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (std::size_t at = bytes.find('\0'); at != std::string::npos; at = bytes.find('\0', from)) {
        fields.push_back(bytes.substr(from, at - from));
        from = at + 1;
    }
    if (from != bytes.size() || fields.size() % 3 != 0)
        return false;
    for (std::size_t i = 0; i < fields.size(); i += 3)
        language.texts[fields[i] + '\x04' + fields[i + 1]] = fields[i + 2];
    return true;
}

std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// "&Neu" -> <span><u>N</u>eu</span>, as the page's caption() writes it;
// the access letter is one UTF-8 character.
std::string caption(const std::string& text)
{
    const std::size_t amp = text.find('&');
    if (amp == std::string::npos || amp + 1 >= text.size())
        return "<span>" + escaped(text) + "</span>";
    std::size_t length = 1;
    const auto lead = static_cast<unsigned char>(text[amp + 1]);
    if (lead >= 0xF0)
        length = 4;
    else if (lead >= 0xE0)
        length = 3;
    else if (lead >= 0xC0)
        length = 2;
    return "<span>" + escaped(text.substr(0, amp)) + "<u>" + escaped(text.substr(amp + 1, length)) + "</u>" +
           escaped(text.substr(amp + 1 + length)) + "</span>";
}

std::string itemRole(MenuKind kind)
{
    if (kind == MenuKind::Check)
        return "menuitemcheckbox\" aria-checked=\"false";
    if (kind == MenuKind::Radio)
        return "menuitemradio\" aria-checked=\"false";
    return "menuitem";
}

class Writer {
public:
    Writer(const std::vector<MenuEntry>& rows, const std::vector<Language>& languages)
        : rows_(rows), languages_(languages)
    {}

    std::string bar(const Language& language) const
    {
        std::string out;
        for (const MenuEntry& row : rows_) {
            if (row.menu != MenuCommand::None)
                continue;
            out += "<div class=\"menu\" role=\"none\" lang=\"" + language.code + "\">";
            out += "<button type=\"button\" class=\"menutitle\" role=\"menuitem\" aria-haspopup=\"menu\" "
                   "aria-expanded=\"false\">" +
                   caption(language.translate("Menu", row.caption)) + "</button>";
            out += list(row.command, language);
            out += "</div>";
        }
        return out;
    }

private:
    std::string list(MenuCommand menu, const Language& language) const
    {
        std::string out = "<div class=\"menulist\" role=\"menu\">";
        for (const MenuEntry& row : rows_) {
            if (row.menu != menu)
                continue;
            if (row.kind == MenuKind::Separator) {
                out += "<div class=\"separator\" role=\"separator\"></div>";
            } else if (row.command == MenuCommand::Language) {
                // Each language under its own name, whatever the language shown.
                for (const Language& each : languages_)
                    out += item(row, each.translate("Language", SourceLanguageName), "", "");
            } else {
                const bool sub = row.kind == MenuKind::Submenu;
                out += item(row, language.translate("Menu", row.caption), sub ? "\u25B8" : std::string(row.key),
                            sub ? list(row.command, language) : "");
            }
        }
        return out + "</div>";
    }

    static std::string item(const MenuEntry& row, const std::string& text, const std::string& key,
                            const std::string& sublist)
    {
        const bool sub = row.kind == MenuKind::Submenu;
        return std::string("<div class=\"item") + (sub ? " submenu\" aria-haspopup=\"menu" : "") + "\" role=\"" +
               itemRole(row.kind) + "\"><span class=\"mark\"></span>" + caption(text) + "<span class=\"key\">" +
               escaped(key) + "</span>" + sublist + "</div>";
    }

    const std::vector<MenuEntry>& rows_;
    const std::vector<Language>& languages_;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || std::string(argv[3]) != "de") {
        std::fprintf(stderr, "usage: tiraluk_menubar_html <menubar.html> <menubar.css> de [<code>=<catalogue>...]\n");
        return 2;
    }
    std::vector<Language> languages{{"de", {}}};
    for (int i = 4; i < argc; ++i) {
        const std::string arg = argv[i];
        const std::size_t eq = arg.find('=');
        Language language;
        if (eq == std::string::npos || eq == 0 ||
            !readCatalogue(arg.substr(eq + 1), (language.code = arg.substr(0, eq), language))) {
            std::fprintf(stderr, "tiraluk_menubar_html: %s: not <code>=<readable catalogue>\n", arg.c_str());
            return 1;
        }
        languages.push_back(std::move(language));
    }
    const std::vector<MenuEntry> rows = MenuEntriesFor(FrontEnd::Page);
    const Writer writer(rows, languages);
    std::string html;
    std::string css = "/* Written by tiraluk_menubar_html: the menu bar in the page's language alone. */\n";
    for (const Language& language : languages) {
        html += writer.bar(language) + "\n";
        css += "html:not([lang=\"" + language.code + "\"]) #menubar > [lang=\"" + language.code +
               "\"] { display: none; }\n";
    }
    std::ofstream htmlOut(argv[1], std::ios::binary);
    std::ofstream cssOut(argv[2], std::ios::binary);
    htmlOut << html;
    cssOut << css;
    htmlOut.close();
    cssOut.close();
    if (!htmlOut || !cssOut) {
        std::fprintf(stderr, "tiraluk_menubar_html: cannot write %s or %s\n", argv[1], argv[2]);
        return 1;
    }
    return 0;
}
