// The reader component: loaded into the office process, it walks a document there and
// answers the whole snapshot in one reply (a byte sequence in the snapshot's serialised
// form), so that reading a deck costs one call across the connection.

#include <com/sun/star/beans/NamedValue.hpp>
#include <com/sun/star/lang/IllegalArgumentException.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/task/XJob.hpp>
#include <com/sun/star/uno/RuntimeException.hpp>
#include <cppuhelper/implbase2.hxx>

#include "office/libreoffice/reader/Walk.h"
#include "office/snapshot/SnapshotCodec.h"

namespace {

using namespace com::sun::star;

// Serves both as the implementation name and as the only service name the job reports.
constexpr char kImplementation[] = "lumivane.DeckReader";

class DeckReaderJob : public cppu::WeakImplHelper2<task::XJob, lang::XServiceInfo> {
public:
    explicit DeckReaderJob(const uno::Reference<uno::XComponentContext>& context)
        : context_(context) {}

    uno::Any SAL_CALL execute(const uno::Sequence<beans::NamedValue>& arguments) override {
        uno::Reference<uno::XInterface> document;
        // Defaults that the "TextLayout" and "TextOnly" arguments override. An argument of another
        // type leaves its default, and unknown names are ignored.
        lv::office::reader::WalkOptions options{context_, true, false};
        for (const auto& argument : arguments) {
            if (argument.Name == "Document")
                argument.Value >>= document;
            else if (argument.Name == "TextLayout")
                argument.Value >>= options.textLayout;
            else if (argument.Name == "TextOnly")
                argument.Value >>= options.textOnly;
        }
        // Without a usable Document the call fails, naming argument position 0.
        if (!document.is()) {
            throw lang::IllegalArgumentException("no Document to read", *this, 0);
        }
        // Office exceptions pass through unchanged. Standard C++ exceptions become a
        // RuntimeException carrying their message.
        try {
            auto deck = lv::office::reader::WalkDeck(document, context_, options);
            std::vector<uint8_t> bytes = lv::office::snapshot::EncodeSnapshot(deck);
            // The encoded bytes are copied into the reply sequence, whose length is a sal_Int32.
            return uno::Any(uno::Sequence<sal_Int8>(reinterpret_cast<const sal_Int8*>(bytes.data()),
                                                    static_cast<sal_Int32>(bytes.size())));
        } catch (const uno::Exception&) {
            throw;
        } catch (const std::exception& e) {
            throw uno::RuntimeException(rtl::OUString::fromUtf8(e.what()), *this);
        }
    }

    rtl::OUString SAL_CALL getImplementationName() override {
        return rtl::OUString::createFromAscii(kImplementation);
    }
    sal_Bool SAL_CALL supportsService(const rtl::OUString& name) override {
        return name.equalsAscii(kImplementation);
    }
    uno::Sequence<rtl::OUString> SAL_CALL getSupportedServiceNames() override {
        rtl::OUString name = rtl::OUString::createFromAscii(kImplementation);
        return uno::Sequence<rtl::OUString>(&name, 1);
    }

private:
    uno::Reference<uno::XComponentContext> context_;
};

}  // namespace

// Creates a new job for `context` on every call. The acquire gives the caller the one reference it
// then owns. The second argument is unused.
extern "C" SAL_DLLPUBLIC_EXPORT uno::XInterface* lumivane_DeckReader_get_implementation(
    uno::XComponentContext* context, const uno::Sequence<uno::Any>&) {
    auto* job = new DeckReaderJob(context);
    job->acquire();
    return static_cast<cppu::OWeakObject*>(job);
}
