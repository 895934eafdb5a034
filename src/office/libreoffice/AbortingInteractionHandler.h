#pragma once

#include <com/sun/star/task/XInteractionHandler.hpp>
#include <cppuhelper/implbase1.hxx>
#include <mutex>

#include "office/libreoffice/InteractionLog.h"

namespace lv::office {

// The interaction handler given to every load: it never prompts; it answers every
// request with "abort" (or, lacking that, "disapprove") and records what was asked, so
// that a failed load can be explained.
class AbortingInteractionHandler
    : public cppu::WeakImplHelper1<com::sun::star::task::XInteractionHandler> {
public:
    void SAL_CALL
    handle(const com::sun::star::uno::Reference<com::sun::star::task::XInteractionRequest>& request)
        override;

    InteractionLog Log() const;

private:
    mutable std::mutex mutex_;
    InteractionLog log_;
};

}  // namespace lv::office
