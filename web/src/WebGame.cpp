// The browser side of the game: the same board model (and with it the
// engine, element table, mouse routing and keyboard places) and highscore
// table code as the desktop, behind a handful of C functions that the page
// (web/js/) calls, and a handful of page functions that the model calls
// back. The functions the page may call are listed once, in
// web/CMakeLists.txt; the numbers they take and give (keys, buttons, box
// kinds, the ring's fields) are the C++ enums' own, which the page reads
// from the tables that src/Tables.cpp writes.
//
// Every exported function runs to its end or traps: an input/output error
// of the highscore table is caught by the model's guard or by guarded()
// below, and what remains (a trap, an exception nothing here expected)
// reaches the page's own call, which shows it and stops the game.
//
// No call waits for the player. When the model asks for a box the page shows
// it and hands the answer in through tl_answer, tl_acknowledge or
// tl_enter_name; meanwhile the page keeps running, so the blink timer goes on
// ticking as on the desktop, and the page covers the board so no click
// reaches it.
//
// Highscore.hsf is its bytes here, decoded, encoded and placed into by the
// desktop's own table code (highscore/HighscoreTable.h). The browser's
// storage keeps them between visits: they are taken from storage before
// every use and handed back after every use that changed them.
//
// What the game keeps besides (the game being played, the statistics, the
// results of chosen and daily games) is encoded here by keep/ into the same
// bytes the desktop writes; the page stores them and hands them back. Only
// the tab that owns the site's storage keeps anything (tl_keep_begin).
#include "board/BoardModel.h"
#include "board/ElementTable.h"
#include "board/GameNumberDialog.h"
#include "board/PracticeFollower.h"
#include "board/PracticeHints.h"
#include "board/ReviewSession.h"
#include "board/WindowTitle.h"
#include "engine/GameNumbers.h"
#include "highscore/HighscoreTable.h"
#include "keep/GameResults.h"
#include "keep/KeepSession.h"
#include "keep/KeptGame.h"
#include "keep/ReviewRecord.h"
#include "keep/Statistics.h"
#include "keep/StatisticsView.h"
#include "platform/Cp1252.h"
#include "platform/IoError.h"
#include "text/Texts.h"
#include "web/src/Base64.h"
#include "web/src/SolverQuery.h"
#include "web/src/StatisticsFile.h"
#include "web/src/WebApi.h"

#include <algorithm>
#include <emscripten.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include <unistd.h>

// --- Page functions the game calls (bodies in JavaScript) -----------------

// Something on the board changed; the page repaints at its next frame.
// Module.page is the page's side, handed to createGame.
EM_JS(void, page_changed, (), { Module.page.changed(); });
EM_JS(void, page_set_blink, (int enabled), { Module.page.setBlink(!!enabled); });
EM_JS(void, page_set_animating, (int running), { Module.page.setAnimating(!!running); });
EM_JS(void, page_play, (const char* name), { Module.page.play(UTF8ToString(name)); });
// A command has run to its end (the page saves what changed, once the call
// into the game has returned), and the game's title may be another.
EM_JS(void, page_command_done, (), { Module.page.commandDone(); });
EM_JS(void, page_title_changed, (), { Module.page.titleChanged(); });
// A control of the board's invitation was chosen: the page does what its
// menu command does (a MenuCommand), once the call has returned.
EM_JS(void, page_offer_chosen, (int command), { Module.page.offerChosen(command); });
// The guided puzzle's callout came, changed, was shown again or went.
EM_JS(void, page_guide_changed, (), { Module.page.guideChanged(); });
// The review opened, stepped, got its chances or closed.
EM_JS(void, page_review_changed, (), { Module.page.reviewChanged(); });

// A box the model waits for. request and kind: a RequestKind and a BoxKind;
// errorReport: the caption is the program's title. The page answers through tl_answer,
// tl_acknowledge or tl_enter_name once the player has.
EM_JS(void, page_show_box,
      (int request, int kind, const char* text, int errorReport, const char* caption, const char* defaultText,
       int maxLength),
      {
          Module.page.showBox(request, kind, UTF8ToString(text), !!errorReport, UTF8ToString(caption),
                              UTF8ToString(defaultText), maxLength);
      });
// An error of the page's own calls (the table's file), reported in the
// error box; nothing waits for it.
EM_JS(void, page_report_error, (const char* text), { Module.page.reportError(UTF8ToString(text)); });

// The catalogue is the page's (made from i18n/ by scripts/web.sh), so the game's texts and the page's own come from one
// table in one language. Writes the text into out when it fits; returns the
// bytes it needs with the closing zero.
EM_JS(int, page_translate, (const char* context, const char* source, char* out, int size), {
    const text = Module.page.translate(UTF8ToString(context), UTF8ToString(source));
    const need = lengthBytesUTF8(text) + 1;
    if (need <= size)
        stringToUTF8(text, out, size);
    return need;
});

// Storage of Highscore.hsf between visits. Load: 1 = storage holds the
// bytes, handed over in memory from malloc (*data, *size; the caller frees
// them), 0 = storage holds none, -1 = storage cannot be read. Save: 0, or
// the error code to report.
// clang-format off
EM_JS(int, page_storage_load, (char** data, int* size), {
    const bytes = Module.page.storageLoad();
    if (!(bytes instanceof Uint8Array))
        return bytes;
    const at = _malloc(Math.max(1, bytes.length));
    HEAPU8.set(bytes, at);
    HEAPU32[data >> 2] = at;
    HEAP32[size >> 2] = bytes.length;
    return 1;
});
EM_JS(int, page_storage_save, (const char* data, int size), {
    return Module.page.storageSave(HEAPU8.slice(data, data + size));
});
// clang-format on

namespace tiraluk {
namespace {

// Highscore.hsf as this visit knows it: what storage held at its last load,
// or what this visit made of it since; nothing when there is no file.
std::optional<std::string> storedFile;

// The input/output error of a table that storage does not hold: no file.
constexpr int FileNotFound = 2;

// The kept bytes as storage holds them, or no file when it holds none;
// storage that cannot be read leaves what this visit had.
void loadStoredFile()
{
    char* data = nullptr;
    int size = 0;
    switch (page_storage_load(&data, &size)) {
    case 1:
        storedFile.emplace(data, static_cast<std::size_t>(size));
        std::free(data);
        break;
    case 0: storedFile.reset(); break;
    default: break;
    }
}

// The file's new bytes, handed to storage when they differ from what it
// had; a failed save is reported as a failed write of the file, and this
// visit goes on with the new bytes.
void storeFile(std::string bytes)
{
    if (storedFile == bytes)
        return;
    storedFile = std::move(bytes);
    if (const int code = page_storage_save(storedFile->data(), static_cast<int>(storedFile->size())))
        throw IoError(code);
}

// The table as storage holds it now, read into `table` as the file is read:
// a missing file or bytes that end inside a record throw the file's error,
// and entries read before that stay.
void readStoredTable(HighscoreTable& table)
{
    loadStoredFile();
    if (!storedFile)
        throw IoError(FileNotFound);
    if (const int code = DecodeHighscoreTable(*storedFile, table).error)
        throw IoError(code);
}

// The page's own calls into the table run through here: an error is reported
// in the error box and the call that raised it has ended.
void guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (...) {
        page_report_error(CurrentErrorText().c_str());
    }
}

// The table in the browser's storage, as the end of a game sees it. The
// table is read again before a score is placed, as the desktop reads its
// file again under its lock: another tab may have entered one meanwhile.
class StoredHighscoreBook final : public HighscoreBook {
public:
    bool qualifies(std::int32_t points) override
    {
        if (points <= 0)
            return false;
        readStoredTable(SharedHighscoreTable());
        return ScoreEarnsPlace(points, SharedHighscoreTable());
    }
    std::string nameAsStored(const std::string& nameUtf8) override { return NameAsStored(nameUtf8); }
    int enter(std::int32_t points, const std::string& nameUtf8) override
    {
        HighscoreTable& table = SharedHighscoreTable();
        readStoredTable(table);
        const int place = PlaceScore(points, nameUtf8, table);
        if (place > 0)
            storeFile(EncodeHighscoreTable(table));
        return place;
    }
};

// The page's side of the model: every change is drawn at the page's next
// frame, which also reads what a screen reader is told.
class WebBoard final : public BoardListener {
public:
    WebBoard()
    {
        model.setListener(this);
        model.game().setEvents(&session.tally);
    }

    void elementChanged(int) override { page_changed(); }
    void boardTouched() override {}
    void keyRingChanged() override { page_changed(); }
    void dragChanged() override { page_changed(); }
    void animationRunning(bool running) override { page_set_animating(running ? 1 : 0); }
    void animationChanged() override { page_changed(); }
    void setBlinkRunning(bool running) override { page_set_blink(running ? 1 : 0); }
    void showBox(const Box& box) override
    {
        const Request& r = box.request;
        page_show_box(static_cast<int>(r.kind), static_cast<int>(r.box), r.text.c_str(), box.errorReport ? 1 : 0,
                      r.caption.c_str(), r.defaultText.c_str(), r.maxLength);
    }
    void playSound(const std::string& name) override { page_play(name.c_str()); }
    void levelChecked(int) override {}
    void titleChanged() override { page_title_changed(); }
    void linesChanged() override { page_changed(); }
    void offerChosen(MenuCommand command) override { page_offer_chosen(static_cast<int>(command)); }
    void guideChanged() override { page_guide_changed(); }
    void reviewChanged() override { page_review_changed(); }
    void commandDone() override
    {
        session.commandDone(model.keptState(), model.lastPuzzle());
        page_command_done();
    }

private:
    StoredHighscoreBook book_;

public:
    keep::KeepSession session;
    keep::StatisticsTally& tally = session.tally;
    StreamRandom random;
    BoardModel model{book_, random};
};

class PageCatalogue final : public Translator {
public:
    std::string translate(const char* context, const char* source) const override
    {
        std::string text(256, '\0');
        int need = page_translate(context, source, text.data(), static_cast<int>(text.size()));
        if (need > static_cast<int>(text.size())) {
            text.resize(static_cast<std::size_t>(need));
            need = page_translate(context, source, text.data(), need);
        }
        text.resize(static_cast<std::size_t>(need - 1));
        return text;
    }
};

WebBoard& web()
{
    // The board's captions are translated as the model is made.
    static const PageCatalogue catalogue;
    static const bool installed = (SetTranslator(&catalogue), true);
    (void)installed;
    static WebBoard instance;
    return instance;
}

BoardModel& model()
{
    return web().model;
}

PracticeFollower& practiceFollower()
{
    static PracticeFollower follower;
    return follower;
}

// Text handed to the page stays valid until the next call that returns text.
const char* handOut(std::string text)
{
    static std::string kept;
    kept = std::move(text);
    return kept.c_str();
}

// A JSON string of UTF-8 text.
std::string json(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static constexpr char Hex[] = "0123456789abcdef";
            out += "\\u00";
            out += Hex[(c >> 4) & 0xf];
            out += Hex[c & 0xf];
        } else
            out += c;
    }
    return out + '"';
}

template <typename List, typename Item>
std::string jsonList(const List& list, Item item)
{
    std::string out = "[";
    for (const auto& each : list)
        out += (out.size() > 1 ? "," : "") + item(each);
    return out + ']';
}

std::string json(const keep::StatisticsView& v)
{
    auto line = [](const keep::ResultLine& l) {
        return "{\"text\":" + json(l.text) + ",\"day\":" + json(l.day) + ",\"share\":" + json(l.share) +
               ",\"none\":" + (l.none ? "true" : "false") + '}';
    };
    auto text = [](const std::string& t) { return json(t); };
    return "{\"title\":" + json(v.title) + ",\"levels\":" + jsonList(v.levels, text) +
           ",\"tags\":" + jsonList(keep::StatisticsLevels, [](int tag) { return std::to_string(tag); }) + ",\"rows\":" +
           jsonList(v.rows,
                    [&](const keep::FigureRow& r) {
                        return "{\"name\":" + json(r.name) + ",\"figures\":" + jsonList(r.figures, text) + '}';
                    }) +
           ",\"dailyHeading\":" + json(v.dailyHeading) + ",\"daily\":" + jsonList(v.daily, line) +
           ",\"chosenHeading\":" + json(v.chosenHeading) + ",\"chosen\":" + jsonList(v.chosen, line) +
           ",\"canCopy\":" + (v.canCopy() ? "true" : "false") + ",\"copyCaption\":" + json(v.copyCaption) +
           ",\"resetCaption\":" + json(v.resetCaption) + ",\"resetQuestion\":" + json(v.resetQuestion) + '}';
}

std::string json(const Rect& r)
{
    return "[" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," +
           std::to_string(r.h) + "]";
}

std::string json(const LineRects& r)
{
    return "{\"upright\":" + json(r.upright) + ",\"turned\":" + json(r.turned) + "}";
}

// The element of a place's tag (a track's top, a pool slot), -1 for none.
int elementOfTag(int tag)
{
    if (tag <= 0)
        return -1;
    const auto& table = elementTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        if ((table[i].kind == ElementKind::TrackStone || table[i].kind == ElementKind::PoolSlot) && table[i].tag == tag)
            return static_cast<int>(i);
    return -1;
}

const char* flag(bool on)
{
    return on ? "true" : "false";
}

// Whether a board point lies on the review's control after a puzzle, in
// the view shown.
bool onReviewControl(Point p)
{
    const bool turned = model().turned();
    const LineRects r = ReviewControlRects();
    const Point at = turned ? Point{BoardSize.h - 1 - p.y, p.x} : p;
    return model().reviewControlShown() && (turned ? r.turned : r.upright).contains(at);
}

std::string exported;  // bytes of the last export, read by the page
std::string decoded;   // what tl_base64_decode made of the last text

using webapi::KeepPart;

}  // namespace
}  // namespace tiraluk

using namespace tiraluk;

extern "C" {

// --- What each element shows now -------------------------------------------

int tl_element_visible(int i)
{
    return model().element(i).visible ? 1 : 0;
}
const char* tl_element_picture(int i)
{
    return handOut(model().element(i).picture);
}
// The picture the element is drawn with now (the symbol stones while the
// colour symbols are on); empty for none.
const char* tl_element_drawn_picture(int i)
{
    return handOut(model().drawnPicture(i));
}
const char* tl_element_text(int i)
{
    return handOut(model().element(i).text);
}
// Topmost visible element under a board point, or -1: for the cursor.
int tl_element_at(int x, int y)
{
    return model().elementAt(Point{x, y});
}

// --- Start-up ------------------------------------------------------------------

// The board window's creation, as far as the first picture needs it: the
// game numbers (from a fixed seed when the page is given one) and the first
// values. The highscore file follows in tl_check_table, once the board is
// drawn.
void tl_start(double seed, int fixedSeed)
{
    std::uint32_t entropy = 0;
    if (!fixedSeed && ::getentropy(&entropy, sizeof entropy) != 0)
        entropy = 0;  // the clock alone then
    web().random.seedNumbers(fixedSeed ? static_cast<std::uint64_t>(seed)
                                       : static_cast<std::uint64_t>(emscripten_get_now() * 1000.0) ^
                                             (std::uint64_t(entropy) << 32u));
    model().initialValues();
}

// The page switched its language: the board's captions and the screen
// reader's names follow.
void tl_language_changed()
{
    model().languageChanged();
}

// The rest of the board window's creation: the highscore file. Opening the
// browser's storage can cost tens of milliseconds, which the first picture
// does not wait for; nothing can reach the table before this has returned,
// since the page's calls into the game run one at a time. A file that
// cannot be created is reported.
void tl_check_table()
{
    guarded([] {
        // A file already kept in the browser is left alone, whatever it
        // holds; storage that cannot be read leaves the file missing here,
        // so a fresh table is made for this visit.
        loadStoredFile();
        if (storedFile)
            return;
        SharedHighscoreTable() = DefaultHighscoreTable();
        storeFile(EncodeHighscoreTable(SharedHighscoreTable()));
    });
}

// The board's first activation shows the info window, once.
int tl_take_show_info()
{
    bool& flag = model().game().state.ShowInfoOnActivate;
    const bool show = flag;
    flag = false;
    return show ? 1 : 0;
}

// --- Mouse, keys, timer, menu ------------------------------------------------------

// button: a RouterButton; x, y in board pixels.
void tl_press(int button, int x, int y, int doubleClickSecondPress)
{
    model().press(static_cast<RouterButton>(button), Point{x, y}, doubleClickSecondPress != 0);
}
void tl_release(int button, int x, int y)
{
    model().release(static_cast<RouterButton>(button), Point{x, y});
}

// The pointer moved with the left button down; a finger that moved past
// the page's slop from the place it reached for at sx, sy; that finger's
// lift (see BoardModel::touchDrag).
void tl_move(int x, int y)
{
    model().move(Point{x, y});
}
void tl_touch_drag(int sx, int sy, int x, int y)
{
    model().touchDrag(Point{sx, sy}, Point{x, y});
}
void tl_touch_lift(int x, int y)
{
    model().touchLift(Point{x, y});
}
// The lifted stone for the page to draw, one DragField at a time; and
// whether element i lights as a place it may go to.
int tl_drag(int field)
{
    const DragGesture& drag = model().drag();
    const Rect r = drag.stoneRect();
    switch (static_cast<webapi::DragField>(field)) {
    case webapi::DragField::Lifted: return drag.lifted() ? 1 : 0;
    case webapi::DragField::Left: return r.x;
    case webapi::DragField::Top: return r.y;
    case webapi::DragField::Width: return r.w;
    case webapi::DragField::Height: return r.h;
    case webapi::DragField::Element: return drag.element();
    }
    return 0;
}
int tl_drag_lit(int i)
{
    const DragGesture& drag = model().drag();
    return drag.lifted() && std::find(drag.targets().begin(), drag.targets().end(), i) != drag.targets().end() ? 1 : 0;
}

// Animations: the page's frame at its time in ms; the setting, and where
// it starts (reduced: the system asks for reduced motion, which also makes
// stones fade in instead of flying; kept: the kept setting, or -1); the
// stones in flight, field by field.
void tl_animation_frame(double nowMs)
{
    model().animationFrame(nowMs);
}
int tl_animating()
{
    return model().animating() ? 1 : 0;
}
int tl_animation_speed()
{
    return static_cast<int>(model().animationSpeed());
}
void tl_set_animation_speed(int speed)
{
    if (speed >= 0 && speed < AnimationSpeedCount)
        model().setAnimationSpeed(static_cast<AnimationSpeed>(speed));
}
void tl_reduced_motion(int reduced, int kept)
{
    model().setFades(reduced != 0);
    tl_set_animation_speed(kept >= 0 ? kept : static_cast<int>(DefaultAnimationSpeed(reduced != 0)));
}
int tl_flights()
{
    return static_cast<int>(model().stonesInFlight().size());
}
double tl_flight(int i, int field)
{
    const std::vector<StoneInFlight> stones = model().stonesInFlight();
    if (i < 0 || i >= static_cast<int>(stones.size()))
        return 0;
    const StoneInFlight& s = stones[static_cast<std::size_t>(i)];
    switch (static_cast<webapi::FlightField>(field)) {
    case webapi::FlightField::X: return s.x;
    case webapi::FlightField::Y: return s.y;
    case webapi::FlightField::Width: return s.w;
    case webapi::FlightField::Height: return s.h;
    case webapi::FlightField::Opacity: return s.opacity;
    }
    return 0;
}
const char* tl_flight_picture(int i)
{
    const std::vector<StoneInFlight> stones = model().stonesInFlight();
    return handOut(i >= 0 && i < static_cast<int>(stones.size()) ? stones[static_cast<std::size_t>(i)].picture
                                                                 : std::string());
}

// The element a tap at board point x, y means (see placeForTap), or -1 for
// none; reach in board pixels.
int tl_tap_element(int x, int y, double reach)
{
    // A control of the invitation is hit where it is, before any place;
    // over the review every tap is its own, and its control after a puzzle
    // is hit where it is too.
    if (model().onOffer(Point{x, y}) || model().reviewOpen() || onReviewControl(Point{x, y}))
        return -1;
    const PlaceView view = model().placeView();
    const auto place = placeForTap(Point{x, y}, view, reach);
    return place ? placeElement(*place, view) : -1;
}

// action: a BoardKey.
void tl_key(int action, int autoRepeat)
{
    if (action >= 0 && action < BoardKeyCount)
        model().key(static_cast<BoardKey>(action), autoRepeat != 0);
}
// The cursor's ring for the page to draw, one RingField at a time: the
// place in board pixels, whether it is shown, whether it is round (a
// stone's place; the flush button is a square plate), its KeyPlace.
int tl_key_ring(int field)
{
    const Rect r = model().keyRingRect();
    switch (static_cast<webapi::RingField>(field)) {
    case webapi::RingField::Left: return r.x;
    case webapi::RingField::Top: return r.y;
    case webapi::RingField::Width: return r.w;
    case webapi::RingField::Height: return r.h;
    case webapi::RingField::Shown: return model().keyRingShown() ? 1 : 0;
    case webapi::RingField::Round: return r.w == StoneSize ? 1 : 0;
    case webapi::RingField::Place: return static_cast<int>(model().keyPlace());
    }
    return 0;
}

// The board's own lines as JSON: {state: {level, loses, full, fullPools,
// losingPools, upright, turned}, invitation: {shown, text, box, textRoom,
// offers: [{command, caption, upright, turned}]}}, rectangles as [x, y, w, h].
const char* tl_lines()
{
    auto rect = [](const Rect& r) {
        return "[" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," +
               std::to_string(r.h) + "]";
    };
    auto rects = [&](const LineRects& r) { return "\"upright\":" + rect(r.upright) + ",\"turned\":" + rect(r.turned); };
    const StateLine& s = model().stateLine();
    const Invitation& inv = model().invitation();
    std::string out = "{\"state\":{\"level\":" + json(s.level) + ",\"loses\":" + json(s.loses) +
                      ",\"full\":" + json(s.full) + ",\"fullPools\":" + std::to_string(s.fullPools) +
                      ",\"losingPools\":" + std::to_string(s.losingPools) + "," + rects(s.rects) + "}";
    out += ",\"invitation\":{\"shown\":" + std::string(inv.shown ? "true" : "false") + ",\"text\":" + json(inv.text) +
           ",\"box\":{" + rects(inv.rects) + "},\"textRoom\":{" +
           rects(InvitationTextRoom(static_cast<int>(inv.offers.size()))) + "},\"offers\":[";
    for (std::size_t i = 0; i < inv.offers.size(); ++i) {
        const Offer& o = inv.offers[i];
        out += (i ? ",{" : "{") + std::string("\"command\":") + std::to_string(static_cast<int>(o.command)) +
               ",\"caption\":" + json(o.caption) + "," + rects(o.rects) + "}";
    }
    out += "]}}";
    return handOut(out);
}
// The page's view of the board: turned (1) on an upright phone; its board
// points stay the board's own.
void tl_set_turned(int turned)
{
    model().setTurned(turned != 0);
}
// A control of the invitation, as a screen reader's press chooses it.
void tl_choose_offer(int index)
{
    model().chooseOffer(index);
}

// What a screen reader is told, as on the desktop: entries before
// KeyPlaceCount are the keyboard places in Tab order, then the counter and
// the two panels (BoardEntryCount in all).
const char* tl_board_entry_name(int entry)
{
    return handOut(model().entryName(entry));
}

// --- The guided puzzle ------------------------------------------------------------

void tl_start_guide()
{
    model().startGuide();
}
// Escape or the callout's button: whether a puzzle was running.
int tl_end_guide()
{
    return model().endGuide() ? 1 : 0;
}
int tl_guide_running()
{
    return model().guideRunning() ? 1 : 0;
}
// The mark kept with the settings, read at start and stored after every command.
void tl_set_introduction_seen(int seen)
{
    model().setIntroductionSeen(seen != 0);
}
int tl_introduction_seen()
{
    return model().introductionSeen() ? 1 : 0;
}
// The kept statistics are read (or there were none): whether they show a
// game ended decides, with the mark, whether the board offers the puzzle.
void tl_statistics_read()
{
    model().setKeptStatistics(keep::AnyGameEnded(web().tally.statistics));
}
// The callout's text and its button's; empty while none is shown.
const char* tl_guide_text()
{
    const auto callout = model().guideCallout();
    return handOut(callout ? callout->text : std::string());
}
const char* tl_guide_button()
{
    const auto callout = model().guideCallout();
    return handOut(callout ? callout->button : std::string());
}
// How often the callout was shown again; -1 while none is shown.
int tl_guide_refusals()
{
    const auto callout = model().guideCallout();
    return callout ? callout->refusals : -1;
}
// The callout laid out in the page's view (turned: the phone's quarter
// turn) for the sizes the page measured, in that view's pixels: one
// GuideField. The model keeps the layout until the callout or a size changes.
int tl_guide_field(int turned, int boxW, int boxH, int buttonW, int buttonH, int field)
{
    const CalloutPlacement p = model().placeCallout(turned != 0, {boxW, boxH}, {buttonW, buttonH});
    const auto callout = model().guideCallout();
    const std::array<int, static_cast<std::size_t>(webapi::GuideField::Target) + 1> fields{p.box.x,
                                                                                           p.box.y,
                                                                                           p.box.w,
                                                                                           p.box.h,
                                                                                           p.button.x,
                                                                                           p.button.y,
                                                                                           p.button.w,
                                                                                           p.button.h,
                                                                                           p.target.x,
                                                                                           p.target.y,
                                                                                           p.target.w,
                                                                                           p.target.h,
                                                                                           p.from.x,
                                                                                           p.from.y,
                                                                                           p.to.x,
                                                                                           p.to.y,
                                                                                           callout ? callout->target
                                                                                                   : -1};
    return field >= 0 && field < static_cast<int>(fields.size()) ? fields[static_cast<std::size_t>(field)] : 0;
}
// Whether a board point lies on the callout's button, as last laid out: a
// tap there means the button, not the nearest place.
int tl_guide_button_at(int x, int y)
{
    return model().onGuideButton({x, y}) ? 1 : 0;
}

void tl_blink_tick()
{
    model().blinkTick();
}

void tl_new_game()
{
    model().newGame();
}
void tl_give_up_puzzle()
{
    model().giveUpPuzzle();
}
void tl_undo()
{
    model().undo();
}
void tl_redo()
{
    model().redo();
}
int tl_can_undo()
{
    return model().canUndo() ? 1 : 0;
}
int tl_can_redo()
{
    return model().canRedo() ? 1 : 0;
}
void tl_choose_level(int tag)
{
    model().chooseLevel(tag);
}
int tl_checked_level()
{
    return model().checkedLevel();
}
void tl_toggle_sound()
{
    model().setSoundOn(!model().soundOn());
}
int tl_sound_on()
{
    return model().soundOn() ? 1 : 0;
}
void tl_toggle_symbols()
{
    model().setSymbols(!model().symbols());
}
int tl_symbols_on()
{
    return model().symbols() ? 1 : 0;
}
int tl_running()
{
    return model().state().Running ? 1 : 0;
}

// --- The answers to the model's boxes ---------------------------------------------

void tl_answer(int yes)
{
    model().answer(yes != 0);
}
void tl_acknowledge()
{
    model().acknowledge();
}
void tl_enter_name(const char* nameUtf8)
{
    model().enterName(nameUtf8 ? nameUtf8 : "");
}

// --- Highscores ---------------------------------------------------------------------

// The highscore window's creation: reads the file into the table. 0 when
// the read failed (reported already); the window then shows its first texts.
int tl_highscore_read()
{
    bool ok = false;
    guarded([&] {
        readStoredTable(SharedHighscoreTable());
        ok = true;
    });
    return ok ? 1 : 0;
}
// The name as the window shows it; place 0: the name of a row that could
// not be read.
const char* tl_highscore_name(int place)
{
    if (place == 0)
        return handOut(HighscoreNameShown(DefaultEntryName, 0));
    const HighscoreRecord& record = SharedHighscoreTable()[place];
    return handOut(HighscoreNameShown(Cp1252ToUtf8(record.name), record.points));
}
// The row the last game took, to be marked; 0: none.
int tl_marked_row()
{
    return model().invitation().markedRow;
}
int tl_highscore_points(int place)
{
    return SharedHighscoreTable()[place].points;
}

// The file as kept, for "Export": its size (0 after a reported error);
// tl_export_data gives the bytes.
int tl_export()
{
    exported.clear();
    guarded([] {
        // Read first, so a missing or damaged file is reported in the
        // file's own words rather than exported.
        HighscoreTable scratch;
        readStoredTable(scratch);
        exported = *storedFile;
    });
    return static_cast<int>(exported.size());
}
const char* tl_export_data()
{
    return exported.data();
}

// "Import": 1 when the file became the kept table, else -1 after the error
// was reported. The file is taken as a read of the table takes it: its first
// five records, and only those 1300 bytes are kept (whatever follows would
// only fill the browser's storage); a file too short for five records is
// refused as a read past its end. A failing save keeps the old table and is
// reported as a failed write.
int tl_import(const char* data, int size)
{
    constexpr int tableSize = HighscorePlaces * HighscoreRecordSize;
    int result = -1;
    guarded([&] {
        if (size < tableSize)
            throw IoError(100);
        const std::string bytes(data, static_cast<std::size_t>(tableSize));
        loadStoredFile();
        const std::optional<std::string> before = storedFile;
        storedFile = bytes;
        if (const int code = page_storage_save(bytes.data(), static_cast<int>(bytes.size()))) {
            storedFile = before;
            throw IoError(code);
        }
        result = 1;
    });
    return result;
}

// --- Small services for the page --------------------------------------------------

// Base64 text the page read from its storage (as UTF-8 bytes), decoded: the
// size of the bytes, -1 when the text is not base64; tl_decoded_data gives
// them. Apart from what tl_export_data hands out, since the page decodes the
// highscore file's bytes also inside a call that exports.
int tl_base64_decode(const char* text, int size)
{
    const auto bytes = page::DecodeBase64(std::string_view(text, static_cast<std::size_t>(size)));
    decoded = bytes.value_or(std::string());
    return bytes ? static_cast<int>(decoded.size()) : -1;
}
const char* tl_decoded_data()
{
    return decoded.data();
}

// Whether the name box may take this character.
int tl_name_char_ok(int codePoint)
{
    const bool control = codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
    return !control && Cp1252CanHold(static_cast<char32_t>(codePoint)) ? 1 : 0;
}

// --- What is kept in the site's storage --------------------------------------------

// Bytes the page read from its storage, for `part` (a KeepPart). Returns a
// ReadFault; on None the part is taken over, and a kept game goes on (its
// box, if it waited for one, opens again).
int tl_keep_read(int part, const char* data, int size)
{
    const std::string_view bytes(data, static_cast<std::size_t>(size));
    keep::ReadFault fault = keep::ReadFault::Damaged;
    switch (static_cast<KeepPart>(part)) {
    case KeepPart::Game: {
        const keep::KeptGameRead read = keep::DecodeKeptGame(bytes);
        fault = read.fault;
        if (fault == keep::ReadFault::None) {
            web().session.gameRead(read.game);
            model().continueGame(read.game.state, read.game.history);
        }
        break;
    }
    case KeepPart::Statistics: {
        const keep::StatisticsRead read = keep::DecodeStatistics(bytes);
        fault = read.fault;
        if (fault == keep::ReadFault::None)
            web().session.statisticsRead(read.statistics);
        break;
    }
    case KeepPart::Results: {
        const keep::GameResultsRead read = keep::DecodeGameResults(bytes);
        fault = read.fault;
        if (fault == keep::ReadFault::None)
            web().session.resultsRead(read.results);
        break;
    }
    case KeepPart::Review: {
        const keep::ReviewRecordRead read = keep::DecodeReviewRecord(bytes);
        fault = read.fault;
        if (fault == keep::ReadFault::None) {
            web().session.reviewRead(read.record);
            model().keptLastPuzzle(read.record);
        }
        break;
    }
    }
    return static_cast<int>(fault);
}

// From here on this tab keeps what changes.
void tl_keep_begin()
{
    web().session.begin();
}

// Which parts differ from what the storage holds: bit (1 << KeepPart).
// Nothing before tl_keep_begin.
int tl_keep_changes()
{
    return static_cast<int>(web().session.changes(model().keptState(), model().steps()));
}

// The part's bytes as they are now, for the page to store (tl_export_data);
// the storage counts as holding them from here on. 0 for the game when none
// is running: the page removes the kept one.
int tl_keep_bytes(int part)
{
    exported = web().session.take(static_cast<KeepPart>(part), model().keptState(), model().steps());
    return static_cast<int>(exported.size());
}

// What the player is told (a KeepNotice) of `part` (a KeepPart): `aside`
// the name an unreadable part or step was moved to, `ioCode` the IoError
// code of a write that failed.
const char* tl_keep_notice(int notice, int part, const char* aside, int ioCode)
{
    const auto kind = static_cast<KeepPart>(part);
    const std::string_view moved = aside ? aside : "";
    switch (static_cast<webapi::KeepNotice>(notice)) {
    case webapi::KeepNotice::Unreadable: return handOut(keep::UnreadableText(kind, moved));
    case webapi::KeepNotice::Newer: return handOut(keep::NewerText(kind));
    case webapi::KeepNotice::StepNewer: return handOut(keep::StepNewerText());
    case webapi::KeepNotice::StepUnreadable: return handOut(keep::StepUnreadableText(moved));
    case webapi::KeepNotice::StepUnfinished: return handOut(keep::StepUnfinishedText(ioCode));
    case webapi::KeepNotice::WriteFailed: return handOut(keep::WriteFailedText(ioCode));
    }
    return handOut({});
}

// Milliseconds played at the running game's level while the page was seen.
void tl_add_play_time(double ms)
{
    const GameState& s = model().state();
    // The guided puzzle's time is nobody's; a review's is not play.
    if (s.Running && s.Kind != GameKind::Practice && !model().guideRunning() && !model().reviewOpen() && ms > 0)
        web().tally.addPlayTime(s.Difficulty, static_cast<std::uint64_t>(ms));
}

void tl_reset_statistics()
{
    web().tally.statistics = {};
}

// What the statistics window shows (keep::StatisticsView) as JSON, in the
// player's language. today: "YYYY-MM-DD"; the lists are empty ("–") without it.
const char* tl_statistics_view(const char* today)
{
    const auto date = ParseDate(today ? today : "");
    keep::GameResults none;
    const keep::GameResults& results = date ? web().tally.results : none;
    return handOut(json(keep::MakeStatisticsView(web().tally.statistics, results, date.value_or(Date{}))));
}

// The statistics file to export: its size; tl_export_data gives the bytes.
int tl_statistics_export()
{
    exported = page::EncodeStatisticsFile(web().tally.statistics, web().tally.results);
    return static_cast<int>(exported.size());
}

// An exported statistics file taken over: a ReadFault; on None the
// statistics and results are the file's (the page stores them).
int tl_statistics_import(const char* data, int size)
{
    const page::StatisticsFileRead read =
        page::DecodeStatisticsFile(std::string_view(data, static_cast<std::size_t>(size)));
    if (read.fault == keep::ReadFault::None) {
        web().tally.statistics = read.statistics;
        web().tally.results = read.results;
    }
    return static_cast<int>(read.fault);
}

// --- Numbered games ---------------------------------------------------------------

// The window's title with practice chance `chance` (the page's worker knows
// it; empty when none is shown); without the program's name when
// `withProgram` is 0, for the page's own title line.
const char* tl_window_title(const char* chance, int withProgram)
{
    return handOut(WindowTitle(model().gameTitle(), chance ? chance : "", withProgram != 0));
}

// "Spiel wählen": 1 when the text is a game number (the game starts, or the
// running one is asked about first), 0 when it is not.
int tl_start_chosen(const char* text)
{
    const GameNumberCheck check = CheckGameNumber(text ? text : "");
    if (!check.number)
        return 0;
    model().startGame(GameStart{GameKind::Chosen, *check.number, 0, false});
    return 1;
}

// What the player is told of `text` that is no game number; empty for a number.
const char* tl_game_number_refusal(const char* text)
{
    return handOut(CheckGameNumber(text ? text : "").refusal);
}

// "Spiel wählen" as JSON: caption, prompt, the field's length.
const char* tl_game_number_dialog()
{
    const GameNumberDialog d = AskGameNumber();
    return handOut("{\"caption\":" + json(d.caption) + ",\"prompt\":" + json(d.prompt) +
                   ",\"length\":" + std::to_string(d.length) + '}');
}

// The day's game of `day` ("YYYY-MM-DD"), today being `today`: 1 started
// (or asked about), 0 not a date, -1 a day after today. A day whose game was
// started before gives a replay.
int tl_start_daily(const char* day, const char* today)
{
    const auto date = ParseDate(day ? day : "");
    const auto now = ParseDate(today ? today : "");
    if (!date || !now)
        return 0;
    const keep::DailyChoice choice = web().session.dailyGame(*date, *now);
    switch (choice.outcome) {
    case keep::DailyOutcome::Future: return -1;
    case keep::DailyOutcome::NoGame: return 0;
    case keep::DailyOutcome::Start: break;
    }
    model().startGame(choice.start);
    return 1;
}

// --- Practice ------------------------------------------------------------------
// The solver runs in a worker of its own (SolverWorker.cpp); the page carries
// the position there and the hint back.

// One PracticeField of the game being played.
double tl_practice(int field)
{
    const GameState& s = model().state();
    const bool running = s.Running && s.Kind == GameKind::Practice;
    switch (static_cast<webapi::PracticeField>(field)) {
    case webapi::PracticeField::Running: return running ? 1 : 0;
    case webapi::PracticeField::Playable: return running && IsPlayable(model().solverPosition()) ? 1 : 0;
    case webapi::PracticeField::Game: return static_cast<double>(s.GameNumber);
    case webapi::PracticeField::Puzzle: return s.PuzzleIndex;
    case webapi::PracticeField::Level: return s.Difficulty;
    }
    return 0;
}

// The position and what is held, as the solver's worker reads them:
// SolverQueryWords words, valid until the next call.
const std::int32_t* tl_practice_query()
{
    static std::array<std::int32_t, webapi::SolverQueryWords> words{};
    const GameState& s = model().state();
    webapi::WriteSolverQuery(webapi::SolverQuery{model().solverPosition(), s.Held, s.HeldFromPool}, words.data());
    return words.data();
}

// What the worker is to do after a command: a SolverOrder.
int tl_follow_practice()
{
    return static_cast<int>(practiceFollower().follow(model().state(), model().solverPosition()));
}

// The worker's solve has answered; failed (1): it left no answers.
void tl_practice_solve_ended(int failed)
{
    practiceFollower().solveEnded(failed != 0);
}

// "Tipp"; answered (1): the worker's answer for this position is in. 1: show
// its hint now; 0: it waits for the answer, or there is none.
int tl_practice_hint(int answered)
{
    return practiceFollower().askHint(answered != 0) ? 1 : 0;
}

// The worker's answer for this position came: 1 when "Tipp" waited for it.
int tl_practice_answer_came()
{
    return practiceFollower().answerCame() ? 1 : 0;
}

// What the title adds in a practice game, given the answer at hand (known
// 0: none): the chance, that it is being worked out, or nothing.
const char* tl_practice_title(int known, double lower, double upper)
{
    return handOut(
        practiceFollower().chanceTitle(known ? std::optional<ChanceBounds>(ChanceBounds{lower, upper}) : std::nullopt));
}

// Puts the keyboard ring where the worker's hint points; 1 when it went there.
int tl_show_hint(int kind, int tag, double lower, double upper)
{
    return model().showHint(Hint{static_cast<HintKind>(kind), tag, ChanceBounds{lower, upper}}) ? 1 : 0;
}

// --- Rückblick --------------------------------------------------------------
// The review's steps, texts and layout are the model's (board/ReviewSession);
// its solve runs in a worker of the solver's module, which the page hands
// the open review's record and whose review it brings back.

int tl_can_open_review()
{
    return model().canOpenReview() ? 1 : 0;
}
void tl_open_review()
{
    model().openReview();
}
// A ReviewCommand: a step, or Close.
void tl_review_command(int command)
{
    if (command >= 0 && command < ReviewCommandCount)
        model().reviewCommand(static_cast<ReviewCommand>(command));
}
int tl_review_is_open()
{
    return model().reviewOpen() ? 1 : 0;
}
// Open and still without its chances: the worker is to solve its record.
int tl_review_waiting()
{
    return model().reviewOpen() && !model().review()->analysed() ? 1 : 0;
}

// The open review's record as bytes (tl_export_data), 0 for none.
int tl_review_record()
{
    exported = model().reviewOpen() ? keep::EncodeReviewRecord(model().review()->record()) : std::string();
    return static_cast<int>(exported.size());
}

// The worker's review of the record it was handed: 1 taken, 0 not a review
// of the open review's record (it closed or changed meanwhile).
int tl_review_solved(const std::uint8_t* data, int size)
{
    if (!model().reviewOpen())
        return 0;
    auto review =
        DecodeReview(std::span<const std::uint8_t>(data, static_cast<std::size_t>(size)), model().review()->record());
    return review && model().acceptReview(std::move(*review)) ? 1 : 0;
}

// What the page draws of the review, as JSON: the board's control after a
// puzzle, and while the review is open its panel, texts, buttons, strip
// and the places its step marks, in the player's language; every rectangle
// upright and turned.
const char* tl_review_view()
{
    const BoardModel& m = model();
    std::string out = "{\"control\":{\"shown\":" + std::string(flag(m.reviewControlShown())) +
                      ",\"caption\":" + json(ReviewTitle()) + ",\"rects\":" + json(ReviewControlRects()) + "}";
    if (!m.reviewOpen())
        return handOut(out + ",\"open\":false}");
    const ReviewSession& r = *m.review();
    const ReviewLayout& l = ReviewLayoutOf();
    out += ",\"open\":true,\"analysed\":" + std::string(flag(r.analysed())) + ",\"heading\":" + json(ReviewTitle()) +
           ",\"step\":" + json(r.stepText()) + ",\"chance\":" + json(r.chanceText()) +
           ",\"sentence\":" + json(r.sentence()) + ",\"panel\":" + json(l.panel) +
           ",\"headingRects\":" + json(l.heading) + ",\"stepRects\":" + json(l.stepLine) +
           ",\"stripRects\":" + json(l.strip) + ",\"sentenceRects\":" + json(l.sentence) + ",\"buttons\":[";
    for (int c = 0; c < ReviewCommandCount; ++c) {
        const auto command = static_cast<ReviewCommand>(c);
        out += std::string(c ? "," : "") + "{\"caption\":" + json(ReviewButtonCaption(command)) +
               ",\"name\":" + json(ReviewButtonName(command)) +
               ",\"enabled\":" + flag(command == ReviewCommand::Close || r.canGo(command)) +
               ",\"rects\":" + json(l.buttons[static_cast<std::size_t>(c)]) + "}";
    }
    out += "],\"strip\":[";
    const std::vector<StripMark> strip = r.strip();
    for (std::size_t i = 0; i < strip.size(); ++i) {
        const StripMark& s = strip[i];
        char chance[64];
        std::snprintf(chance, sizeof chance, "%.4f,%.4f", s.chance, s.chosen);
        out += std::string(i ? "," : "") + "[" + (s.known ? "1," : "0,") + chance + "," + std::to_string(s.luck) + "," +
               (s.current ? "1," : "0,") + (s.turningPoint ? "1," : "0,") + (s.narrowest ? "1" : "0") + "]";
    }
    const auto better = r.betterShown();
    const bool flushStep = r.step() > 0 && r.record().steps[r.step() - 1].kind == RecordedStep::Kind::Flush;
    out += "],\"flushStep\":" + std::string(flag(flushStep)) +
           ",\"from\":" + std::to_string(elementOfTag(r.shownMoveFrom())) +
           ",\"to\":" + std::to_string(elementOfTag(r.shownMoveTo())) + ",\"better\":";
    if (better)
        out += "{\"flush\":" + std::string(flag(better->flush)) +
               ",\"from\":" + std::to_string(elementOfTag(better->from)) +
               ",\"to\":" + std::to_string(elementOfTag(better->to)) + "}";
    else
        out += "null";
    return handOut(out + ",\"spokenTurningPoint\":" + json(r.spokenTurningPoint()) + "}");
}

// "Übungsspiel": a game of its own numbers, asked first if a game runs.
void tl_start_practice()
{
    model().startGame(GameStart{GameKind::Practice, 0, 0, false});
}

}  // extern "C"
