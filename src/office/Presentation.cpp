/*
 * Holds the object-model members of Presentation, Slide, Master and ColorSchemes that read the
 * deck model returned by Model(). The default bodies of Model, Slides::Item and the transition
 * members throw Failed with the member's name, so a backend without an object model fails on any
 * of them. Master lookups check the recorded master index against the deck's master list and throw
 * Failed with the file name when it is out of range. Transition sounds are exported either through
 * the live document or by copying a local file.
 */
#include "office/Presentation.h"

#include "office/SlideShowTransition.h"

#include <cctype>
#include <filesystem>

namespace lv::office {

namespace {

// Every default body below ends here; [[noreturn]] lets the non-void ones end on this call without
// a return statement.
[[noreturn]] void NoObjectModel(const char* member) {
    throw AutomationError(ErrorCode::Failed,
                          std::string(member) + " is not available from this backend");
}

// The local path of a "file:///" address, its %XX escapes decoded; "" for any other.
std::string LocalPathOfUrl(const std::string& url) {
    const std::string scheme = "file://";
    if (url.rfind(scheme + "/", 0) != 0)
        return {};
    std::string path;
    for (size_t i = scheme.size(); i < url.size(); ++i) {
        // An escape needs two hex digits after the '%'. A '%' too close to the end, or one
        // followed by a non-hex character, is copied as is.
        if (url[i] == '%' && i + 2 < url.size() &&
            std::isxdigit(static_cast<unsigned char>(url[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(url[i + 2]))) {
            // Both characters were checked as hex digits, so base-16 stoi yields a value from 0 to
            // 255; i then skips past them.
            path += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            path += url[i];
        }
    }
    return path;
}

}  // namespace

// This is the default for backends without an object model, so every member below that calls
// Model() also throws Failed.
ModelPtr Presentation::Model() {
    NoObjectModel("Presentation.Model");
}

Slide Slides::Item(int32_t) {
    NoObjectModel("Slides.Item");
}

int32_t SlideShowTransition::EntryEffect() {
    NoObjectModel("SlideShowTransition.EntryEffect");
}
int32_t SlideShowTransition::Speed() {
    NoObjectModel("SlideShowTransition.Speed");
}
int32_t SlideShowTransition::AdvanceOnClick() {
    NoObjectModel("SlideShowTransition.AdvanceOnClick");
}
int32_t SlideShowTransition::AdvanceOnTime() {
    NoObjectModel("SlideShowTransition.AdvanceOnTime");
}
int32_t SlideShowTransition::Hidden() {
    NoObjectModel("SlideShowTransition.Hidden");
}
int32_t SlideShowTransition::LoopSoundUntilNext() {
    NoObjectModel("SlideShowTransition.LoopSoundUntilNext");
}
SoundEffect SlideShowTransition::SoundEffect() {
    NoObjectModel("SlideShowTransition.SoundEffect");
}

// deck.slideMaster indexes deck.masters; a negative or too-large value means there is no master
// page.
Master Presentation::SlideMaster() {
    ModelPtr model = Model();
    const auto& deck = model->deck;
    if (deck.slideMaster < 0 || static_cast<size_t>(deck.slideMaster) >= deck.masters.size()) {
        throw AutomationError(ErrorCode::Failed, model->fileName + " has no master page");
    }
    return {model, &deck.masters[static_cast<size_t>(deck.slideMaster)]};
}

Master Presentation::TitleMaster() {
    ModelPtr model = Model();
    const auto& deck = model->deck;
    if (deck.titleMaster < 0 || static_cast<size_t>(deck.titleMaster) >= deck.masters.size()) {
        throw AutomationError(ErrorCode::Failed, model->fileName + " has no title master");
    }
    return {model, &deck.masters[static_cast<size_t>(deck.titleMaster)]};
}

// Uses the same bounds test as TitleMaster but answers msoFalse instead of throwing, so a caller
// can check before asking for the title master.
int32_t Presentation::HasTitleMaster() {
    ModelPtr model = Model();
    const auto& deck = model->deck;
    return deck.titleMaster >= 0 && static_cast<size_t>(deck.titleMaster) < deck.masters.size()
               ? msoTrue
               : msoFalse;
}

std::string Presentation::Title() {
    return Model()->deck.title;
}

PageSetup Presentation::PageSetup() {
    return office::PageSetup(Model());
}

ColorSchemes Presentation::ColorSchemes() {
    return office::ColorSchemes(Model());
}

// The settings point into the model's deck, so the model is kept in a local and passed along with
// the pointer.
SlideShowSettings Presentation::SlideShowSettings() {
    ModelPtr model = Model();
    return {model, &model->deck.slideShowSettings};
}

// Served from the slide's recorded transition instead of the throwing defaults above.
std::unique_ptr<SlideShowTransition> Slide::SlideShowTransition() const {
    return std::make_unique<RecordedTransition>(R().transition);
}

// Only a transition whose sound type is a file and whose sound name is not empty can be exported.
// Sounds stored in the package go through the live document; any other name must be a local file
// URL of an existing regular file.
void Slide::ExportTransitionSound(const std::string& fileName) const {
    const std::string& url = R().transition.soundName;
    const std::string where = "the transition sound of slide " + std::to_string(R().slideIndex) +
                              " of " + model_->fileName;
    if (R().transition.soundType != kSoundEffectFile || url.empty())
        throw AutomationError(ErrorCode::Failed, "there is no " + where);
    // A sound stored inside the document package is not on disk, so the live document writes it
    // out.
    if (url.rfind("vnd.sun.star.Package:", 0) == 0) {
        model_->live->ExportMedia(url, fileName);
        return;
    }
    const std::string path = LocalPathOfUrl(url);
    // The error_code overloads keep filesystem failures from throwing; a failed check makes
    // is_regular_file return false, and that counts as unreadable.
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        throw AutomationError(ErrorCode::Failed, "cannot read " + where + ": " + url);
    // An existing target is overwritten; any copy failure is reported as AccessDenied together
    // with the system's message.
    std::filesystem::copy_file(path, fileName, std::filesystem::copy_options::overwrite_existing,
                               error);
    if (error)
        throw AutomationError(ErrorCode::AccessDenied,
                              "cannot write " + fileName + ": " + error.message());
}

Master Slide::Master() const {
    const auto& masters = model_->deck.masters;
    // R().master indexes the deck's master list; a value out of range means the slide has no
    // master page to report.
    if (R().master < 0 || static_cast<size_t>(R().master) >= masters.size()) {
        throw AutomationError(ErrorCode::Failed, "slide " + std::to_string(R().slideIndex) +
                                                     " of " + model_->fileName +
                                                     " has no master page");
    }
    return {model_, &masters[static_cast<size_t>(R().master)]};
}

ShapeRange Slide::Background() const {
    // A slide that follows the master background (any value other than msoFalse), or has no
    // background shapes of its own, reports the master's background instead.
    if (R().followMasterBackground != msoFalse || R().background.empty())
        return Master().Background();
    return {model_, &R().background};
}

ColorScheme Master::ColorScheme() const {
    // Starts from the eight default colours and overlays the recorded ones. A shorter record keeps
    // the remaining defaults and extra entries are ignored; for example, three recorded colours
    // replace only slots 0 to 2.
    std::vector<uint32_t> colors = DefaultColorScheme();
    for (size_t i = 0; i < colors.size() && i < R().colorScheme.size(); ++i)
        colors[i] = R().colorScheme[i];
    return office::ColorScheme(std::move(colors));
}

ColorScheme ColorSchemes::Item(int32_t index) const {
    // The index counts from 1, hence index - 1, after being checked against the number of masters.
    CheckIndex(index, model_->deck.masters.size(), "the colour schemes");
    return Master(model_, &model_->deck.masters[static_cast<size_t>(index - 1)]).ColorScheme();
}

std::vector<uint32_t> DefaultColorScheme() {
    // The object model's default scheme: white background, black text, grey shadows,
    // black titles, the default fill and accents, blue hyperlinks (0x00BBGGRR).
    return {0xFFFFFF, 0x000000, 0x808080, 0x000000, 0xCC9900, 0x339933, 0xFF0000, 0x999999};
}

}  // namespace lv::office
