/*
 * Answers the office suite's load-time questions without a user. Each request's type name is
 * logged under the mutex, and the request is ended by selecting an abort continuation or, failing
 * that, a disapprove one. Log hands out a copy of what was recorded.
 */
#include "office/libreoffice/AbortingInteractionHandler.h"

#include <com/sun/star/task/XInteractionAbort.hpp>
#include <com/sun/star/task/XInteractionDisapprove.hpp>

namespace lv::office {

using namespace com::sun::star;

void AbortingInteractionHandler::handle(const uno::Reference<task::XInteractionRequest>& request) {
    if (!request.is())
        return;
    // The flags match substrings of the type name, so any request type whose name contains
    // "Password" sets passwordRequested.
    std::string type =
        OUStringToOString(request->getRequest().getValueTypeName(), RTL_TEXTENCODING_UTF8).getStr();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        log_.requests.push_back(type);
        if (type.find("Password") != std::string::npos)
            log_.passwordRequested = true;
        if (type.find("BrokenPackageRequest") != std::string::npos)
            log_.repairOffered = true;
        if (type.find("FilterRequest") != std::string::npos)
            log_.filterRequested = true;
    }
    const auto continuations = request->getContinuations();
    for (const auto& continuation : continuations) {
        uno::Reference<task::XInteractionAbort> abort(continuation, uno::UNO_QUERY);
        if (abort.is()) {
            abort->select();
            return;
        }
    }
    // Abort is searched for among all continuations before disapprove is tried; when neither is
    // offered, nothing is selected.
    for (const auto& continuation : continuations) {
        uno::Reference<task::XInteractionDisapprove> disapprove(continuation, uno::UNO_QUERY);
        if (disapprove.is()) {
            disapprove->select();
            return;
        }
    }
}

InteractionLog AbortingInteractionHandler::Log() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_;
}

}  // namespace lv::office
