#pragma once

#include <memory>
#include <mutex>
#include <string>

#include <com/sun/star/lang/XComponent.hpp>

#include "office/ModelSource.h"
#include "office/libreoffice/OfficeSession.h"

namespace lv::office {

// The snapshot of one open document, taken on the first Get: inside the office by the
// reader component in one call when the office has it, else by remote calls (slower;
// the snapshot then carries a warning saying so). Both run under the watchdog. The
// live calls of the model (exports, text writes) go to the document until Close.
class DeckModelCache {
public:
    DeckModelCache(std::shared_ptr<OfficeSession> session,
                   com::sun::star::uno::Reference<com::sun::star::lang::XComponent> document,
                   std::string fileName);

    // Throws AutomationError naming the file (and the slide, when known) when the
    // office fails, hangs or crashes during the walk.
    ModelPtr Get();
    void Close();
    // The model, when first taken after this call, holds only the deck's text (no text
    // layout, builds or freeform outlines).
    void ReadTextOnly();

    struct Live;

private:
    std::mutex mutex_;
    std::shared_ptr<OfficeSession> session_;
    com::sun::star::uno::Reference<com::sun::star::lang::XComponent> document_;
    std::string fileName_;
    std::shared_ptr<Live> live_;
    ModelPtr model_;
    bool textOnly_ = false;
};

}  // namespace lv::office
