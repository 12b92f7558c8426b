// The browser side of the game: the same engine, element table, mouse
// routing and highscore file code as the desktop, behind a handful of C
// functions that the page (web/front.js) calls, and a handful of page
// functions that the game calls back.
//
// Modal boxes and the name box are awaited: the page shows them and the
// engine's call returns only when the player has answered (Asyncify). While
// one is open the page keeps running, so the blink timer goes on ticking as
// on the desktop; the page covers the board so no click reaches it.
//
// Highscore.hsf lives in emscripten's in-memory filesystem and is read and
// written there by the desktop's own routines. The browser's storage keeps
// the 1300 bytes between visits: they are copied into the file before every
// use and back out after every use that changed them.
#include "board/BoardNames.h"
#include "board/ElementTable.h"
#include "board/GamePlaces.h"
#include "board/KeyboardPlaces.h"
#include "board/MouseRouter.h"
#include "engine/Game.h"
#include "highscore/HighscoreFile.h"
#include "platform/Cp1252.h"
#include "platform/IoError.h"

#include <emscripten.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// --- Page functions the game calls (bodies in JavaScript) -----------------

// Something on the board changed; the page repaints at its next frame.
EM_JS(void, page_changed, (), { Module.tiraluk.changed(); });
EM_JS(void, page_set_blink, (int enabled), { Module.tiraluk.setBlink(!!enabled); });
EM_JS(void, page_play, (const char* name), { Module.tiraluk.play(UTF8ToString(name)); });

// kind: 0 warning, 1 error, 2 information, 3 confirmation. Returns 1 for
// Yes (or OK), 0 for No.
EM_ASYNC_JS(int, page_box, (int kind, const char* text, int yesNo, const char* caption),
            { return await Module.tiraluk.box(kind, UTF8ToString(text), !!yesNo, UTF8ToString(caption)); });

// The name box; returns malloc'd UTF-8, empty when cancelled.
EM_ASYNC_JS(char*, page_ask_name, (), {
    const name = await Module.tiraluk.askName();
    const size = lengthBytesUTF8(name) + 1;
    const out = _malloc(size);
    stringToUTF8(name, out, size);
    return out;
});

// Storage of Highscore.hsf between visits. Load: 1 = the file was written
// from storage, 0 = storage holds none, -1 = storage cannot be read. Save:
// 0, or the error code to report.
EM_JS(int, page_storage_load, (const char* path), { return Module.tiraluk.storageLoad(UTF8ToString(path)); });
EM_JS(int, page_storage_save, (const char* path), { return Module.tiraluk.storageSave(UTF8ToString(path)); });

namespace tiraluk {
namespace {

// Caption of the boxes that report an error of the program; on the desktop
// the title taken from the program file's name.
constexpr const char* ApplicationTitle = "Tiraluk";
constexpr const char* FilePath = "/tiraluk/Highscore.hsf";
constexpr const char* FileDir = "/tiraluk";

// Whole-file helpers on the in-memory filesystem (POSIX calls rather than
// iostreams, which would double the size of the program). A missing file
// reads as empty.
std::string readAll(const char* path)
{
    std::string bytes;
    const int fd = ::open(path, O_RDONLY);
    if (fd < 0)
        return bytes;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return bytes;
}

void writeAll(const char* path, const std::string& bytes)
{
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0)
        return;
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

std::string fileBytes()
{
    return readAll(FilePath);
}

int boxKind(BoxKind kind)
{
    switch (kind) {
    case BoxKind::Warning: return 0;
    case BoxKind::Error: return 1;
    case BoxKind::Information: return 2;
    case BoxKind::Confirmation: return 3;
    }
    return 2;
}

void showError(const std::string& text)
{
    page_box(1, text.c_str(), 0, ApplicationTitle);
}

// Every call from the page runs through here: an input/output error is
// reported in the error box and the handler that raised it has ended.
void guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const IoError& error) {
        showError(IoErrorText(error.code()) + ".");
    } catch (const std::exception& error) {
        std::string text = error.what();
        if (text.empty() || text.back() != '.')
            text += '.';
        showError(text);
    } catch (...) {
        showError("Unbekannter Fehler.");
    }
}

// Runs one use of the highscore file between a load from and a save to the
// browser's storage. The save happens only if the file's bytes changed, so
// reading the table never writes; a failed save is reported like a failed
// write of the file, after the use itself has succeeded.
template <typename Use>
void withStoredFile(Use use)
{
    page_storage_load(FilePath);
    const std::string before = fileBytes();
    use();
    if (fileBytes() != before) {
        if (const int code = page_storage_save(FilePath))
            throw IoError(code);
    }
}

class PagePrompts : public HighscorePrompts {
public:
    std::string AskName() override
    {
        char* name = page_ask_name();
        std::string result = name ? name : "";
        std::free(name);
        return result;
    }
    bool Confirm(const std::string& textUtf8) override
    {
        return page_box(boxKind(BoxKind::Confirmation), textUtf8.c_str(), 1, "") != 0;
    }
};

class PageHighscoreEntry : public HighscoreEntry {
public:
    void EnterHighscore(std::int32_t points) override
    {
        withStoredFile([&] { tiraluk::EnterHighscore(points, prompts_, SharedHighscoreTable(), FileDir); });
    }

private:
    PagePrompts prompts_;
};

class SeededRandom : public Random {
public:
    void seed(std::uint64_t value) { engine_.seed(value); }
    int Next(int n) override { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(engine_); }

private:
    std::mt19937_64 engine_;
};

// The board's display state (what each element shows) and the window side
// of the engine's interfaces.
class WebBoard : public BoardView, public Dialogs, public Sounds, public MouseTarget {
public:
    struct ElementState {
        bool visible = false;
        std::string picture;  // picture name, empty for the empty picture
        std::string text;     // UTF-8
    };

    WebBoard()
        : game(*this, *this, *this, highscore_, random),
          router([this](int i) { return elements_[static_cast<std::size_t>(i)].visible; }, *this)
    {
        for (const ElementInfo& info : elementTable())
            elements_.push_back({info.visible, std::string(info.picture), std::string(info.initialText)});
    }

    const ElementState& element(int i) const { return elements_.at(static_cast<std::size_t>(i)); }

    // BoardView.
    void SetVisible(const std::string& name, bool visible) override
    {
        if (ElementState* e = find(name); e && e->visible != visible) {
            e->visible = visible;
            syncKeyCursor();
            page_changed();
        }
    }
    bool IsVisible(const std::string& name) const override
    {
        const int i = elementIndex(name);
        return i >= 0 && element(i).visible;
    }
    void ShowColour(const std::string& name, SymbolId colour) override
    {
        // Only a deal gives the long track its stones: nothing else ever puts
        // a stone back there.
        if (const int i = elementIndex(name); i >= 0 && info(i).tag / 100 == 1)
            keyPlace = KeyPlace::LongTrack;
        CopyPicture(SolvedName(colour), name);
    }
    void ShowEmpty(const std::string& name) override { CopyPicture("ileer", name); }
    void CopyPicture(const std::string& fromName, const std::string& toName) override
    {
        ElementState* from = find(fromName);
        ElementState* to = find(toName);
        if (from && to) {
            to->picture = from->picture;
            syncKeyCursor();
            page_changed();
        }
    }
    void SetText(const std::string& name, const std::string& text) override
    {
        const int i = elementIndex(name);
        if (i >= 0 && elementTable()[static_cast<std::size_t>(i)].textStyle != TextStyle::None) {
            elements_[static_cast<std::size_t>(i)].text = text;
            page_changed();
        }
    }
    void SetBlink(bool enabled) override { page_set_blink(enabled ? 1 : 0); }
    void SetSwitchPicture(bool raised) override { CopyPicture(raised ? "up" : "down", "switch"); }
    void CheckLevelItem(int tag) override { checkedLevel = tag; }

    // Dialogs.
    bool AskYesNo(BoxKind kind, const std::string& text) override
    {
        return page_box(boxKind(kind), text.c_str(), 1, "") != 0;
    }
    void ShowOk(BoxKind kind, const std::string& text) override { page_box(boxKind(kind), text.c_str(), 0, ""); }

    // Sounds.
    void playwave(const std::string& name) override
    {
        if (soundOn)
            page_play(name.c_str());
    }

    // MouseTarget: the handler column of the element table decides.
    void pressed(int i, RouterButton button) override
    {
        switch (info(i).handler) {
        case ElementHandler::Image1MouseDown: guarded([&] { game.Image1MouseDown(gameButton(button)); }); return;
        case ElementHandler::Switch: guarded([&] { SetSwitchPicture(false); }); return;
        default: return;
        }
    }
    void clicked(int i) override
    {
        const ElementInfo& e = info(i);
        switch (e.handler) {
        case ElementHandler::b15Click: guarded([&] { game.b15Click(e.tag); }); return;
        case ElementHandler::p13Click: guarded([&] { game.p13Click(e.tag); }); return;
        case ElementHandler::Switch: guarded([&] { game.switchClick(); }); return;
        default: return;
        }
    }
    void released(int i, RouterButton) override
    {
        if (info(i).handler == ElementHandler::Switch)
            guarded([&] { SetSwitchPicture(true); });
    }

    // --- Keyboard play: the places and their order are the desktop's
    // (KeyboardPlaces.h); a key acts through the same handlers a mouse
    // click reaches.

    PlaceView placeView() const { return PlaceViewOf(game.state, IsVisible("switch")); }

    // The cursor follows what the game changes: the hidden flush button
    // hands its place on.
    void syncKeyCursor() { keyPlace = availablePlace(keyPlace, placeView()); }

    // One board key, numbered as BoardKey; a held-down key repeats only the
    // cursor's moves, as a held-down button is one click.
    void key(int action, bool autoRepeat)
    {
        if (action < 0 || action >= BoardKeyCount)
            return;
        const auto k = static_cast<BoardKey>(action);
        const PlaceView view = placeView();
        keyPlace = placeAfterKey(k, keyPlace, view);
        ringShown = true;
        page_changed();
        if (!autoRepeat && game.state.Running)
            actOnKey(k, keyPlace, view, *this);
    }

    void hideKeyRing()
    {
        if (ringShown) {
            ringShown = false;
            page_changed();
        }
    }

    // The picture an element is drawn with: with the colour symbols on, a
    // stone (the picture of one of z1..z7) is drawn as that colour's stone
    // with its symbol, "z<k>sym". element().picture stays the plain one.
    std::string drawnPicture(int i) const
    {
        const std::string& picture = element(i).picture;
        if (symbols && !picture.empty()) {
            for (const ElementInfo& e : elementTable())
                if (e.kind == ElementKind::SolvedColour && e.picture == picture)
                    return picture + "sym";
        }
        return picture;
    }

    SeededRandom random;
    Game game;
    MouseRouter router;
    bool soundOn = true;
    bool symbols = false;  // off at every start
    int checkedLevel = LevelEasy;
    KeyPlace keyPlace = KeyPlace::LongTrack;
    bool ringShown = false;

private:
    static const ElementInfo& info(int i) { return elementTable()[static_cast<std::size_t>(i)]; }
    static MouseButton gameButton(RouterButton button)
    {
        switch (button) {
        case RouterButton::Left: return MouseButton::Left;
        case RouterButton::Right: return MouseButton::Right;
        case RouterButton::Middle: return MouseButton::Middle;
        }
        return MouseButton::Left;
    }
    ElementState* find(const std::string& name)
    {
        const int i = elementIndex(name);
        return i < 0 ? nullptr : &elements_[static_cast<std::size_t>(i)];
    }

    PageHighscoreEntry highscore_;
    std::vector<ElementState> elements_;  // parallel to elementTable()
};

WebBoard& board()
{
    static WebBoard instance;
    return instance;
}

RouterButton routerButton(int button)
{
    return button == 2 ? RouterButton::Right : button == 1 ? RouterButton::Middle : RouterButton::Left;
}

// Text handed to the page stays valid until the next call that returns text.
const char* keep(std::string text)
{
    static std::string kept;
    kept = std::move(text);
    return kept.c_str();
}

std::string exported;  // bytes of the last export, read by the page

}  // namespace
}  // namespace tiraluk

using namespace tiraluk;

extern "C" {

// --- The element table, read by the page to draw and to place the cursor ---

EMSCRIPTEN_KEEPALIVE int tl_element_count()
{
    return static_cast<int>(elementTable().size());
}
EMSCRIPTEN_KEEPALIVE const char* tl_element_name(int i)
{
    return keep(std::string(elementTable()[static_cast<std::size_t>(i)].name));
}
// field: 0 left, 1 top, 2 width, 3 height, 4 transparent, 5 hand cursor,
// 6 text style (0 none, 1 caption, 2 counter, 3 panel).
EMSCRIPTEN_KEEPALIVE int tl_element_field(int i, int field)
{
    const ElementInfo& e = elementTable()[static_cast<std::size_t>(i)];
    switch (field) {
    case 0: return e.rect.x;
    case 1: return e.rect.y;
    case 2: return e.rect.w;
    case 3: return e.rect.h;
    case 4: return e.transparent ? 1 : 0;
    case 5: return e.handCursor ? 1 : 0;
    case 6: return static_cast<int>(e.textStyle);
    default: return 0;
    }
}

// --- What each element shows now -------------------------------------------

EMSCRIPTEN_KEEPALIVE int tl_element_visible(int i)
{
    return board().element(i).visible ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE const char* tl_element_picture(int i)
{
    return keep(board().element(i).picture);
}
// The picture the element is drawn with now (the symbol stones while the
// colour symbols are on); empty for none.
EMSCRIPTEN_KEEPALIVE const char* tl_element_drawn_picture(int i)
{
    return keep(board().drawnPicture(i));
}
EMSCRIPTEN_KEEPALIVE const char* tl_element_text(int i)
{
    return keep(board().element(i).text);
}
// Topmost visible element under a board point, or -1: for the cursor.
EMSCRIPTEN_KEEPALIVE int tl_element_at(int x, int y)
{
    return board().router.elementAt(Point{x, y});
}

// --- Start-up ------------------------------------------------------------------

// The board window's creation, as far as the first picture needs it: the
// random source (a fixed seed when the page is given one) and the first
// values. The highscore file follows in tl_check_table, once the board is
// drawn.
EMSCRIPTEN_KEEPALIVE void tl_start(double seed, int fixedSeed)
{
    WebBoard& b = board();
    b.random.seed(fixedSeed ? static_cast<std::uint64_t>(seed)
                            : static_cast<std::uint64_t>(emscripten_get_now() * 1000.0) ^ std::random_device{}());
    b.game.InitialValues();
    b.SetText("ppunkte", std::to_string(b.game.state.Points));
    b.SetText("pleben", std::to_string(b.game.state.Lives));
}

// The rest of the board window's creation: the highscore file. Opening the
// browser's storage and going through the file code costs tens of
// milliseconds, which the first picture does not wait for; nothing can
// reach the table before this has returned, since the page's calls into
// the game run one at a time. A file that cannot be created is reported.
EMSCRIPTEN_KEEPALIVE void tl_check_table()
{
    ::mkdir(FileDir, 0777);
    guarded([] {
        withStoredFile([] {
            // A file already kept in the browser is left alone, whatever it
            // holds; storage that cannot be read leaves the file missing here,
            // so a fresh table is made for this visit.
            EnsureHighscoreFile(SharedHighscoreTable(), FileDir);
        });
    });
}

// The board's first activation shows the info window, once.
EMSCRIPTEN_KEEPALIVE int tl_take_show_info()
{
    bool& flag = board().game.state.ShowInfoOnActivate;
    const bool show = flag;
    flag = false;
    return show ? 1 : 0;
}

// --- Mouse, timer, menu ------------------------------------------------------------

// button: 0 left, 1 middle, 2 right; x, y in board pixels.
EMSCRIPTEN_KEEPALIVE void tl_press(int button, int x, int y, int doubleClickSecondPress)
{
    board().hideKeyRing();
    board().router.press(routerButton(button), Point{x, y}, doubleClickSecondPress != 0);
}
EMSCRIPTEN_KEEPALIVE void tl_release(int button, int x, int y)
{
    board().router.release(routerButton(button), Point{x, y});
}
// --- Keyboard ------------------------------------------------------------------

// action: a BoardKey's number (0 Tab, 1 Shift+Tab, 2..5 left, right, up,
// down, 6..8 the digits 1..3, 9 click, 10 put back).
EMSCRIPTEN_KEEPALIVE void tl_key(int action, int autoRepeat)
{
    board().key(action, autoRepeat != 0);
}
// The cursor's ring for the page to draw. field: 0 left, 1 top, 2 width,
// 3 height of the place (board pixels), 4 shown, 5 round (a stone's place;
// the flush button is a square plate), 6 the place's number in Tab order.
EMSCRIPTEN_KEEPALIVE int tl_key_ring(int field)
{
    const WebBoard& b = board();
    const Rect r = placeRect(b.keyPlace, b.placeView());
    switch (field) {
    case 0: return r.x;
    case 1: return r.y;
    case 2: return r.w;
    case 3: return r.h;
    case 4: return b.ringShown ? 1 : 0;
    case 5: return r.w == StoneSize ? 1 : 0;
    case 6: return static_cast<int>(b.keyPlace);
    default: return 0;
    }
}

// What a screen reader is told, as on the desktop: entries 0..11 are the
// keyboard places in Tab order, then the counter and the two panels.
EMSCRIPTEN_KEEPALIVE int tl_board_entry_count()
{
    return BoardEntryCount;
}
EMSCRIPTEN_KEEPALIVE const char* tl_board_entry_name(int entry)
{
    const WebBoard& b = board();
    const auto text = [&b](const char* name) { return b.element(elementIndex(name)).text; };
    return keep(EntryName(b.game.state, PanelTexts{text("Label3"), text("ppunkte"), text("pleben")}, entry));
}

EMSCRIPTEN_KEEPALIVE void tl_blinker_timer()
{
    guarded([] { board().game.BlinkerTimer(); });
}

EMSCRIPTEN_KEEPALIVE void tl_neu()
{
    guarded([] { board().game.Neu1Click(); });
}
EMSCRIPTEN_KEEPALIVE void tl_neues_raetsel()
{
    guarded([] { board().game.NeuesRtsel1Click(); });
}
EMSCRIPTEN_KEEPALIVE void tl_level(int tag)
{
    guarded([tag] { board().game.Leicht1Click(tag); });
}
EMSCRIPTEN_KEEPALIVE int tl_checked_level()
{
    return board().checkedLevel;
}
EMSCRIPTEN_KEEPALIVE void tl_toggle_sound()
{
    board().soundOn = !board().soundOn;
}
EMSCRIPTEN_KEEPALIVE int tl_sound_on()
{
    return board().soundOn ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void tl_toggle_symbols()
{
    board().symbols = !board().symbols;
    page_changed();
}
EMSCRIPTEN_KEEPALIVE int tl_symbols_on()
{
    return board().symbols ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int tl_running()
{
    return board().game.state.Running ? 1 : 0;
}

// --- Highscores ---------------------------------------------------------------------

// The highscore window's creation: reads the file into the table. 0 when
// the read failed (reported already); the window then shows its first texts.
EMSCRIPTEN_KEEPALIVE int tl_highscore_read()
{
    bool ok = false;
    guarded([&] {
        withStoredFile([] { ReadHighscoreFile(SharedHighscoreTable(), FileDir); });
        ok = true;
    });
    return ok ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE const char* tl_highscore_name(int place)
{
    return keep(Cp1252ToUtf8(SharedHighscoreTable()[place].name));
}
EMSCRIPTEN_KEEPALIVE int tl_highscore_points(int place)
{
    return SharedHighscoreTable()[place].points;
}

// The file as kept, for "Export": its size (0 after a reported error);
// tl_export_data gives the bytes.
EMSCRIPTEN_KEEPALIVE int tl_export()
{
    exported.clear();
    guarded([] {
        withStoredFile([] {
            // Read first, so a missing or damaged file is reported in the
            // file's own words rather than exported.
            HighscoreTable scratch;
            ReadHighscoreFile(scratch, FileDir);
            exported = fileBytes();
        });
    });
    return static_cast<int>(exported.size());
}
EMSCRIPTEN_KEEPALIVE const char* tl_export_data()
{
    return exported.data();
}

// "Import": 1 when the bytes became the kept file. Bytes that the file
// reader refuses change nothing (0, the page says why); a failing save puts
// the old file back and is reported as a failed write (-1).
EMSCRIPTEN_KEEPALIVE int tl_import(const char* data, int size)
{
    const std::string bytes(data, static_cast<std::size_t>(size));
    {
        const std::string scratchPath = "/tmp/import.hsf";
        writeAll(scratchPath.c_str(), bytes);
        const int fd = ::open(scratchPath.c_str(), O_RDONLY);
        bool readable = fd >= 0;
        if (readable) {
            try {
                HighscoreTable scratch;
                ReadHighscoreRecords(fd, scratch);
            } catch (const IoError&) {
                readable = false;
            }
            ::close(fd);
        }
        ::unlink(scratchPath.c_str());
        if (!readable)
            return 0;
    }
    int result = -1;
    guarded([&] {
        page_storage_load(FilePath);
        const std::string before = fileBytes();
        writeAll(FilePath, bytes);
        if (const int code = page_storage_save(FilePath)) {
            if (before.empty())
                ::unlink(FilePath);
            else
                writeAll(FilePath, before);
            throw IoError(code);
        }
        result = 1;
    });
    return result;
}

// --- Small services for the page --------------------------------------------------

// Whether the name box may take this character.
EMSCRIPTEN_KEEPALIVE int tl_name_char_ok(int codePoint)
{
    const bool control = codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
    return !control && Cp1252CanHold(static_cast<char32_t>(codePoint)) ? 1 : 0;
}

}  // extern "C"

// The page starts the game itself once everything is loaded (tl_start).
int main()
{
    return 0;
}
