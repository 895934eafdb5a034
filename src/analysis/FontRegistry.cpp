/*
 * Keeps the deck's font usage list: each entry is a face plus normalized bold and italic flags,
 * with the text and bullet codes drawn in that style. Lookups compare normalized flags. A face
 * containing '?' always maps to one of four fallback slots and is never added to the list.
 * Register calls create an entry on first use and append to it afterwards.
 */
#include "analysis/FontRegistry.h"

namespace lv {

// 0 and -2 both count as off; everything else counts as on (-1). For example, 1, -1 and 5 all
// become -1.
int NormalizeStyleFlag(int flag) {
    return (flag == 0 || flag == -2) ? 0 : -1;
}

namespace {

// The returned reference points into model.fonts, so a later push_back can invalidate it. Callers
// use it at once.
FontUsage& EntryFor(PresentationModel& model, const std::string& face, int bold, int italic) {
    if (FontUsage* found = FindFontUsage(model, face, bold, italic))
        return *found;
    FontUsage entry;
    entry.face = face;
    entry.bold = NormalizeStyleFlag(bold);
    entry.italic = NormalizeStyleFlag(italic);
    model.fonts.push_back(std::move(entry));
    return model.fonts.back();
}

}  // namespace

FontUsage* FindFontUsage(PresentationModel& model, const std::string& face, int bold, int italic) {
    bool b = NormalizeStyleFlag(bold) != 0;
    bool i = NormalizeStyleFlag(italic) != 0;
    // The slot index is bold + 2 × italic; for example, bold italic gives 3. Because this path
    // always returns a slot, EntryFor never appends such faces.
    if (face.find('?') != std::string::npos)
        return &model.fallbackFonts[(b ? 1 : 0) + (i ? 2 : 0)];
    for (FontUsage& entry : model.fonts) {
        // Stored flags are already 0 or -1, so both sides are compared as booleans.
        if (entry.face == face && (entry.bold != 0) == b && (entry.italic != 0) == i)
            return &entry;
    }
    return nullptr;
}

void RegisterText(PresentationModel& model, const std::string& face, int bold, int italic,
                  const std::string& text) {
    EntryFor(model, face, bold, italic).text += text;
}

void RegisterBullet(PresentationModel& model, const std::string& face, int bold, int italic,
                    uint32_t code) {
    EntryFor(model, face, bold, italic).codes.push_back(code);
}

}  // namespace lv
