#include "office/libreoffice/SlidePictureExport.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/document/XExporter.hpp>
#include <com/sun/star/document/XFilter.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>

#include "office/libreoffice/FileUrl.h"

namespace lv::office {

using namespace com::sun::star;
namespace fs = std::filesystem;

namespace {

// The largest side the office's pixel devices draw; larger asks are refused up front
// instead of making the office allocate for them.
constexpr int32_t kMaxSide = 32767;

// zlib level 1: the office spends little time compressing (level 6 costs it about as
// much as the drawing), while the files stay small for large decks and frames.
constexpr sal_Int32 kPngCompression = 1;

beans::PropertyValue Property(const char* name, const uno::Any& value) {
    beans::PropertyValue property;
    property.Name = rtl::OUString::createFromAscii(name);
    property.Value = value;
    return property;
}

}  // namespace

void ExportSlidePicture(OfficeSession& session, const uno::Reference<drawing::XDrawPage>& page,
                        const std::string& path, int32_t width, int32_t height,
                        const std::string& what) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        throw AutomationError(ErrorCode::InvalidArgument,
                              "cannot draw " + what + " at " + std::to_string(width) + " x " +
                                  std::to_string(height) + " pixels: each side must be 1 to " +
                                  std::to_string(kMaxSide) + " pixels");
    }
    // The office writes the picture under a name no reader of the folder takes for a
    // slide; a killed office may leave it half-written, so it goes on every path.
    const std::string part = path + ".part";
    std::error_code ec;
    try {
        bool drawn = session.Run("drawing " + what, [&] {
            uno::Reference<uno::XComponentContext> context = session.Context();
            uno::Reference<document::XExporter> exporter(
                context->getServiceManager()->createInstanceWithContext(
                    "com.sun.star.drawing.GraphicExportFilter", context),
                uno::UNO_QUERY_THROW);
            exporter->setSourceDocument(
                uno::Reference<lang::XComponent>(page, uno::UNO_QUERY_THROW));
            uno::Reference<document::XFilter> filter(exporter, uno::UNO_QUERY_THROW);
            uno::Sequence<beans::PropertyValue> filterData(3);
            filterData.getArray()[0] = Property("PixelWidth", uno::Any(sal_Int32(width)));
            filterData.getArray()[1] = Property("PixelHeight", uno::Any(sal_Int32(height)));
            filterData.getArray()[2] = Property("Compression", uno::Any(kPngCompression));
            uno::Sequence<beans::PropertyValue> arguments(3);
            arguments.getArray()[0] = Property("URL", uno::Any(ToOffice(FileUrl(part))));
            arguments.getArray()[1] = Property("MediaType", uno::Any(rtl::OUString("image/png")));
            arguments.getArray()[2] = Property("FilterData", uno::Any(filterData));
            return static_cast<bool>(filter->filter(arguments));
        });
        struct stat info;
        if (!drawn || ::stat(part.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_size == 0) {
            throw AutomationError(ErrorCode::Failed,
                                  "LibreOffice could not draw " + what + " into " + path);
        }
        if (std::rename(part.c_str(), path.c_str()) != 0) {
            throw AutomationError(ErrorCode::AccessDenied,
                                  "cannot write " + path + ": " + std::strerror(errno));
        }
    } catch (...) {
        fs::remove(part, ec);
        throw;
    }
}

}  // namespace lv::office
