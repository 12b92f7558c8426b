// Writes tables.mjs: everything the page must know of the C++ side, as an
// ES module bundled into the page -- the element table, the numbers of keys,
// buttons, box and request kinds, levels and the ring's fields, the sounds'
// names, the boxes', windows' and board's captions as source texts, the
// board's size and the version.
// Built by emscripten from the same libraries as the game and run under
// node at build time, so the page and the module it talks to cannot
// disagree.
//
// Usage: node tiraluk_tables.js <out.mjs>
#include "board/Animation.h"
#include "board/BoardNames.h"
#include "board/ElementTable.h"
#include "board/KeyboardPlaces.h"
#include "board/MenuTable.h"
#include "board/MouseRouter.h"
#include "board/PracticeFollower.h"
#include "board/ReviewSession.h"
#include "board/WindowTitle.h"
#include "engine/Game.h"
#include "highscore/HighscoreTable.h"
#include "keep/ByteFormat.h"
#include "keep/KeepFolder.h"
#include "platform/Version.h"
#include "text/Captions.h"
#include "text/Texts.h"
#include "web/src/SolverQuery.h"
#include "web/src/WebApi.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace {

using namespace tiraluk;

// A JSON string: the tables hold names and German texts, no control
// characters beyond what is escaped here.
std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

template <typename Enum>
std::string enumObject(std::initializer_list<std::pair<const char*, Enum>> members)
{
    std::string out = "Object.freeze({";
    for (const auto& [name, value] : members)
        out += std::string(name) + ": " + std::to_string(static_cast<int>(value)) + ", ";
    return out + "})";
}

// The box captions' German source, by BoxKind; the catalogue's context "Box"
// holds their translations (the desktop's boxes use the same texts).
const char* boxCaption(BoxKind kind)
{
    switch (kind) {
    case BoxKind::Warning: return TL_TEXT("Box", "Warnung");
    case BoxKind::Error: return TL_TEXT("Box", "Fehler");
    case BoxKind::Information: return TL_TEXT("Box", "Information");
    case BoxKind::Confirmation: return TL_TEXT("Box", "Bestätigung");
    }
    return "";
}

std::string elements()
{
    std::string out = "Object.freeze([\n";
    for (const ElementInfo& e : elementTable()) {
        out += "  Object.freeze({ name: " + quoted(e.name) + ", x: " + std::to_string(e.rect.x) +
               ", y: " + std::to_string(e.rect.y) + ", w: " + std::to_string(e.rect.w) +
               ", h: " + std::to_string(e.rect.h) + ", kind: " + std::to_string(static_cast<int>(e.kind)) +
               ", picture: " + quoted(e.picture) + ", transparent: " + (e.transparent ? "true" : "false") +
               ", hand: " + (e.handCursor ? "true" : "false") +
               ", textStyle: " + std::to_string(static_cast<int>(e.textStyle)) + " }),\n";
    }
    return out + "])";
}

// The page's menu rows, in order: commands and menus by MenuCommand, kinds
// by MenuKind, captions in German (context "Menu").
std::string menuRows()
{
    std::string out = "Object.freeze([\n";
    for (const MenuEntry& row : MenuEntriesFor(FrontEnd::Page)) {
        out += "  Object.freeze({ command: " + std::to_string(static_cast<int>(row.command)) +
               ", menu: " + std::to_string(static_cast<int>(row.menu)) +
               ", kind: " + std::to_string(static_cast<int>(row.kind)) + ", text: " + quoted(row.caption) +
               ", key: " + quoted(row.key) + ", alsoKey: " + quoted(row.alsoKey) +
               ", value: " + std::to_string(row.value) + " }),\n";
    }
    return out + "])";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tiraluk_tables <out.mjs>\n");
        return 2;
    }
    std::string out = "// Written by web/src/Tables.cpp at build time from the game's own libraries.\n";
    auto add = [&out](const char* name, const std::string& value) {
        out += "export const " + std::string(name) + " = " + value + ";\n";
    };
    add("version", quoted(TIRALUK_VERSION));
    add("applicationTitle", quoted(webapi::ApplicationTitle));
    add("programTitle", quoted(ProgramTitle()));
    add("quitQuestion", quoted(QuitQuestion));
    // German sources; the page translates them with their contexts, as the
    // desktop does: "Box" for the buttons, "Windows" for the windows, "Board"
    // for the board's name.
    add("captions", "Object.freeze({ yesButton: " + quoted(YesButton) + ", noButton: " + quoted(NoButton) +
                        ", okButton: " + quoted(OkButton) + ", cancelButton: " + quoted(CancelButton) +
                        ", infoCaption: " + quoted(InfoCaption) + ", highscoreCaption: " + quoted(HighscoreCaption) +
                        ", closeButton: " + quoted(CloseButton) + ", boardName: " + quoted(BoardName) + " })");
    add("sourceLanguageName", quoted(SourceLanguageName));
    add("boardSize",
        "Object.freeze({ w: " + std::to_string(BoardSize.w) + ", h: " + std::to_string(BoardSize.h) + " })");
    add("elements", elements());
    add("ElementKind", enumObject<ElementKind>({{"Background", ElementKind::Background},
                                                {"TrackStone", ElementKind::TrackStone},
                                                {"PoolSlot", ElementKind::PoolSlot},
                                                {"SolvedColour", ElementKind::SolvedColour},
                                                {"EmptyHolder", ElementKind::EmptyHolder},
                                                {"Switch", ElementKind::Switch},
                                                {"ButtonHolder", ElementKind::ButtonHolder},
                                                {"Label", ElementKind::Label},
                                                {"Panel", ElementKind::Panel}}));
    add("TextStyle", enumObject<TextStyle>({{"None", TextStyle::None},
                                            {"Caption", TextStyle::Caption},
                                            {"Counter", TextStyle::Counter},
                                            {"Panel", TextStyle::Panel}}));
    add("Key", enumObject<BoardKey>({{"Next", BoardKey::Next},
                                     {"Previous", BoardKey::Previous},
                                     {"Left", BoardKey::Left},
                                     {"Right", BoardKey::Right},
                                     {"Up", BoardKey::Up},
                                     {"Down", BoardKey::Down},
                                     {"Pool1", BoardKey::Pool1},
                                     {"Pool2", BoardKey::Pool2},
                                     {"Pool3", BoardKey::Pool3},
                                     {"Click", BoardKey::Click},
                                     {"PutBack", BoardKey::PutBack},
                                     {"Confirm", BoardKey::Confirm}}));
    add("Button",
        enumObject<RouterButton>(
            {{"Left", RouterButton::Left}, {"Right", RouterButton::Right}, {"Middle", RouterButton::Middle}}));
    add("Request", enumObject<RequestKind>({{"None", RequestKind::None},
                                            {"Question", RequestKind::Question},
                                            {"Message", RequestKind::Message},
                                            {"NameEntry", RequestKind::NameEntry}}));
    add("BoxKind", enumObject<BoxKind>({{"Warning", BoxKind::Warning},
                                        {"Error", BoxKind::Error},
                                        {"Information", BoxKind::Information},
                                        {"Confirmation", BoxKind::Confirmation}}));
    std::string captions = "Object.freeze([";
    for (const BoxKind kind : {BoxKind::Warning, BoxKind::Error, BoxKind::Information, BoxKind::Confirmation})
        captions += quoted(boxCaption(kind)) + ", ";
    add("boxCaptions", captions + "])");
    add("menuRows", menuRows());
    add("MenuCommand", enumObject<MenuCommand>({{"None", MenuCommand::None},
                                                {"GameMenu", MenuCommand::GameMenu},
                                                {"NewGame", MenuCommand::NewGame},
                                                {"ChooseGame", MenuCommand::ChooseGame},
                                                {"DailyGame", MenuCommand::DailyGame},
                                                {"Practice", MenuCommand::Practice},
                                                {"Introduction", MenuCommand::Introduction},
                                                {"Hint", MenuCommand::Hint},
                                                {"Highscores", MenuCommand::Highscores},
                                                {"Statistics", MenuCommand::Statistics},
                                                {"NewPuzzle", MenuCommand::NewPuzzle},
                                                {"Review", MenuCommand::Review},
                                                {"Undo", MenuCommand::Undo},
                                                {"Redo", MenuCommand::Redo},
                                                {"ExportHighscores", MenuCommand::ExportHighscores},
                                                {"ImportHighscores", MenuCommand::ImportHighscores},
                                                {"Quit", MenuCommand::Quit},
                                                {"OptionsMenu", MenuCommand::OptionsMenu},
                                                {"LevelMenu", MenuCommand::LevelMenu},
                                                {"Level", MenuCommand::Level},
                                                {"Sound", MenuCommand::Sound},
                                                {"Symbols", MenuCommand::Symbols},
                                                {"AnimationMenu", MenuCommand::AnimationMenu},
                                                {"Animation", MenuCommand::Animation},
                                                {"LanguageMenu", MenuCommand::LanguageMenu},
                                                {"Language", MenuCommand::Language},
                                                {"FullScreen", MenuCommand::FullScreen},
                                                {"HelpMenu", MenuCommand::HelpMenu},
                                                {"Help", MenuCommand::Help},
                                                {"Info", MenuCommand::Info}}));
    add("MenuKind", enumObject<MenuKind>({{"Plain", MenuKind::Plain},
                                          {"Check", MenuKind::Check},
                                          {"Radio", MenuKind::Radio},
                                          {"Submenu", MenuKind::Submenu},
                                          {"Separator", MenuKind::Separator}}));
    add("Level", enumObject<int>({{"Easy", LevelEasy}, {"Medium", LevelMedium}, {"Hard", LevelHard}}));
    add("Ring", enumObject<webapi::RingField>({{"Left", webapi::RingField::Left},
                                               {"Top", webapi::RingField::Top},
                                               {"Width", webapi::RingField::Width},
                                               {"Height", webapi::RingField::Height},
                                               {"Shown", webapi::RingField::Shown},
                                               {"Round", webapi::RingField::Round},
                                               {"Place", webapi::RingField::Place}}));
    add("Drag", enumObject<webapi::DragField>({{"Lifted", webapi::DragField::Lifted},
                                               {"Left", webapi::DragField::Left},
                                               {"Top", webapi::DragField::Top},
                                               {"Width", webapi::DragField::Width},
                                               {"Height", webapi::DragField::Height},
                                               {"Element", webapi::DragField::Element}}));
    add("Flight", enumObject<webapi::FlightField>({{"X", webapi::FlightField::X},
                                                   {"Y", webapi::FlightField::Y},
                                                   {"Width", webapi::FlightField::Width},
                                                   {"Height", webapi::FlightField::Height},
                                                   {"Opacity", webapi::FlightField::Opacity}}));
    add("AnimationSpeed",
        enumObject<AnimationSpeed>(
            {{"Normal", AnimationSpeed::Normal}, {"Fast", AnimationSpeed::Fast}, {"Off", AnimationSpeed::Off}}));
    add("GuideField", enumObject<webapi::GuideField>({{"BoxX", webapi::GuideField::BoxX},
                                                      {"BoxY", webapi::GuideField::BoxY},
                                                      {"BoxW", webapi::GuideField::BoxW},
                                                      {"BoxH", webapi::GuideField::BoxH},
                                                      {"ButtonX", webapi::GuideField::ButtonX},
                                                      {"ButtonY", webapi::GuideField::ButtonY},
                                                      {"ButtonW", webapi::GuideField::ButtonW},
                                                      {"ButtonH", webapi::GuideField::ButtonH},
                                                      {"TargetX", webapi::GuideField::TargetX},
                                                      {"TargetY", webapi::GuideField::TargetY},
                                                      {"TargetW", webapi::GuideField::TargetW},
                                                      {"TargetH", webapi::GuideField::TargetH},
                                                      {"FromX", webapi::GuideField::FromX},
                                                      {"FromY", webapi::GuideField::FromY},
                                                      {"ToX", webapi::GuideField::ToX},
                                                      {"ToY", webapi::GuideField::ToY},
                                                      {"Target", webapi::GuideField::Target}}));
    add("Practice", enumObject<webapi::PracticeField>({{"Running", webapi::PracticeField::Running},
                                                       {"Playable", webapi::PracticeField::Playable},
                                                       {"Game", webapi::PracticeField::Game},
                                                       {"Puzzle", webapi::PracticeField::Puzzle},
                                                       {"Level", webapi::PracticeField::Level}}));
    add("solverQueryWords", std::to_string(webapi::SolverQueryWords));
    add("SolverOrder", enumObject<SolverOrder>({{"None", SolverOrder::None},
                                                {"Ask", SolverOrder::Ask},
                                                {"Solve", SolverOrder::Solve},
                                                {"Drop", SolverOrder::Drop}}));
    add("Answer", enumObject<int>({{"Known", webapi::AnswerKnown},
                                   {"Lower", webapi::AnswerLower},
                                   {"Upper", webapi::AnswerUpper},
                                   {"Kind", webapi::AnswerKind},
                                   {"Tag", webapi::AnswerTag}}));
    add("answerFields", std::to_string(webapi::AnswerFields));
    add("keyPlaceCount", std::to_string(KeyPlaceCount));
    add("boardEntryCount", std::to_string(BoardEntryCount));
    add("firstOfferEntry", std::to_string(FirstOfferEntry));
    add("ReviewEntry", "Object.freeze({ Control: " + std::to_string(ReviewControlEntry) + ", Step: " +
                           std::to_string(ReviewStepEntry) + ", Sentence: " + std::to_string(ReviewSentenceEntry) +
                           ", FirstButton: " + std::to_string(FirstReviewButtonEntry) + " })");
    add("ReviewCommand", enumObject<ReviewCommand>({{"First", ReviewCommand::First},
                                                    {"Back", ReviewCommand::Back},
                                                    {"Forward", ReviewCommand::Forward},
                                                    {"Last", ReviewCommand::Last},
                                                    {"Close", ReviewCommand::Close}}));
    add("highscorePlaces", std::to_string(HighscorePlaces));
    add("highscoreFileName", quoted(HighscoreFileName));
    add("highscoreFileSize", std::to_string(HighscorePlaces * HighscoreRecordSize));
    // The names of the desktop's kept files name the page's storage keys.
    add("keptGameName", quoted(keep::KeptGameFileName));
    add("statisticsName", quoted(keep::StatisticsFileName));
    add("resultsName", quoted(keep::ResultsFileName));
    add("reviewName", quoted(keep::ReviewFileName));
    add("stepName", quoted(keep::StepFileName));
    add("KeepPart", enumObject<webapi::KeepPart>({{"Game", webapi::KeepPart::Game},
                                                  {"Statistics", webapi::KeepPart::Statistics},
                                                  {"Results", webapi::KeepPart::Results},
                                                  {"Review", webapi::KeepPart::Review}}));
    add("KeepNotice", enumObject<webapi::KeepNotice>({{"Unreadable", webapi::KeepNotice::Unreadable},
                                                      {"Newer", webapi::KeepNotice::Newer},
                                                      {"StepNewer", webapi::KeepNotice::StepNewer},
                                                      {"StepUnreadable", webapi::KeepNotice::StepUnreadable},
                                                      {"StepUnfinished", webapi::KeepNotice::StepUnfinished},
                                                      {"WriteFailed", webapi::KeepNotice::WriteFailed}}));
    add("ReadFault", enumObject<keep::ReadFault>({{"None", keep::ReadFault::None},
                                                  {"Damaged", keep::ReadFault::Damaged},
                                                  {"Newer", keep::ReadFault::Newer}}));
    std::string sounds = "Object.freeze([";
    for (const Sound s : {Sound::Pick, Sound::Drop, Sound::Refused, Sound::PutBack, Sound::Flush, Sound::PuzzleCleared,
                          Sound::RoundLost})
        sounds += quoted(SoundName(s)) + ", ";
    add("soundNames", sounds + "])");

    std::FILE* file = std::fopen(argv[1], "w");
    if (!file || std::fputs(out.c_str(), file) < 0 || std::fclose(file) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
